// Runs one after another in one process: what a run leaves in the state must
// not reach the next. Every case of tests/cases, in the base language and in
// the extended one, gives each file the outputs of its lone run when all are
// assembled in one command line, and when one state runs them all in this
// process, one command line after another, as a language server would.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "state/state.h"
#include "support/harness.h"

using namespace harness;
namespace fs = std::filesystem;

namespace {

// One case with one set of options, in a folder of its own (the same name
// under every root), so that no two runs share an output or an input.
struct Entry {
    fs::path casePath;
    std::vector<std::string> options;
    std::string folder;
    bool takesOneFile = false;  // an option that names the one FILE's output
};


bool holdsCases(const fs::path& folder) {
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.path().extension() == ".asm") return true;
    }
    return false;
}

// Each case as its options say, and, where they do not choose the extended
// language, with --extended too. The runs run from the roots, so a folder
// that -I names is the entry's.
std::vector<Entry> entries() {
    std::vector<fs::path> cases;
    for (const auto& entry : fs::recursive_directory_iterator(sourceDir() / "tests" / "cases")) {
        if (entry.is_regular_file() && entry.path().extension() == ".asm") cases.push_back(entry.path());
    }
    std::sort(cases.begin(), cases.end());
    std::vector<Entry> found;
    for (const fs::path& path : cases) {
        std::vector<std::string> options = caseOptions(readFile(path));
        std::vector<std::vector<std::string>> languages{options};
        if (std::find(options.begin(), options.end(), "--extended") == options.end()) {
            languages.push_back(options);
            languages.back().push_back("--extended");
        }
        for (std::vector<std::string>& language : languages) {
            Entry entry;
            entry.casePath = path;
            entry.folder = "e" + std::to_string(found.size());
            for (std::size_t i = 0; i < language.size(); ++i) {
                const std::string& option = language[i];
                if (option == "-I" && i + 1 < language.size()) {
                    entry.options.push_back(option);
                    entry.options.push_back(entry.folder + "/" + language[++i]);
                    continue;
                }
                for (const char* single : {"-o", "-l", "--output", "--listing", "--deps-file"}) {
                    if (option.rfind(single, 0) == 0) entry.takesOneFile = true;
                }
                entry.options.push_back(option);
            }
            found.push_back(entry);
        }
    }
    return found;
}

// The case as prog.asm in root/folder, and the files it reads besides itself
// beside it, as they lie beside the case.
void setUp(const fs::path& root, const Entry& entry) {
    fs::path folder = root / entry.folder;
    fs::create_directories(folder);
    writeFile(folder / "prog.asm", readFile(entry.casePath));
    for (const auto& item : fs::directory_iterator(entry.casePath.parent_path())) {
        std::string extension = item.path().extension().string();
        if (item.is_regular_file() && extension != ".asm" && extension != ".md") {
            fs::copy_file(item.path(), folder / item.path().filename());
        } else if (item.is_directory() && !holdsCases(item.path())) {
            fs::copy(item.path(), folder / item.path().filename(), fs::copy_options::recursive);
        }
    }
}

// Every file under the entry's folder (the inputs too) with its bytes.
std::map<std::string, std::string> filesOf(const fs::path& root, const Entry& entry) {
    std::map<std::string, std::string> files;
    fs::path folder = root / entry.folder;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        if (item.is_regular_file()) files[fs::relative(item.path(), folder).string()] = readFile(item.path());
    }
    return files;
}

std::vector<std::string> argumentsOf(const Entry& entry) {
    std::vector<std::string> arguments = entry.options;
    arguments.push_back(entry.folder + "/prog.asm");
    return arguments;
}

std::string nameOf(const Entry& entry) {
    std::string name = fs::relative(entry.casePath, sourceDir()).string();
    for (const std::string& option : entry.options) name += " " + option;
    return name;
}

void expectSameFiles(const std::map<std::string, std::string>& alone,
                     const std::map<std::string, std::string>& together) {
    for (const auto& [name, bytes] : alone) {
        auto other = together.find(name);
        if (other == together.end()) {
            ADD_FAILURE() << name << " is missing";
        } else {
            EXPECT_TRUE(other->second == bytes) << name << " differs";
        }
    }
    for (const auto& [name, bytes] : together) {
        if (alone.count(name) == 0) ADD_FAILURE() << name << " was not written alone";
    }
}

// Whether `text` holds `piece` at `at`; when not, the failure shows both.
bool expectPiece(const std::string& what, const std::string& text, std::size_t at, const std::string& piece) {
    if (text.compare(at, piece.size(), piece) == 0) return true;
    ADD_FAILURE() << what << " differs from the lone run's:\n--- alone\n" << piece << "\n--- together\n"
                  << text.substr(at, piece.size() + 200);
    return false;
}

// The lone runs: each entry run by itself, in a folder of its own.
struct LoneRuns {
    TempDir root;
    std::vector<RunResult> results;
    std::vector<std::map<std::string, std::string>> files;
};

void runAlone(const std::vector<Entry>& all, LoneRuns& lone) {
    for (const Entry& entry : all) {
        setUp(lone.root.path(), entry);
        lone.results.push_back(runWith(lone.root.path(), argumentsOf(entry)));
        lone.files.push_back(filesOf(lone.root.path(), entry));
    }
}

TEST(Runs, EveryCaseInOneCommandLineGivesEachFileItsLoneRun) {
    std::vector<Entry> all = entries();
    ASSERT_FALSE(all.empty());
    LoneRuns lone;
    runAlone(all, lone);
    TempDir together;
    // One command line for each set of options, its FILEs in the order of
    // the cases.
    std::map<std::vector<std::string>, std::vector<std::size_t>> groups;
    for (std::size_t i = 0; i < all.size(); ++i) {
        setUp(together.path(), all[i]);
        if (!all[i].takesOneFile) groups[all[i].options].push_back(i);
    }
    for (const auto& [options, members] : groups) {
        std::vector<std::string> arguments = options;
        int status = 0;
        for (std::size_t i : members) {
            arguments.push_back(all[i].folder + "/prog.asm");
            status = std::max(status, lone.results[i].status);
        }
        RunResult run = runWith(together.path(), arguments);
        SCOPED_TRACE(std::to_string(members.size()) + " files with the options of " + nameOf(all[members[0]]));
        EXPECT_EQ(run.status, status);
        std::size_t outAt = 0, errAt = 0;
        for (std::size_t i : members) {
            SCOPED_TRACE(nameOf(all[i]));
            if (!expectPiece("standard output", run.out, outAt, lone.results[i].out)) break;
            if (!expectPiece("standard error", run.err, errAt, lone.results[i].err)) break;
            outAt += lone.results[i].out.size();
            errAt += lone.results[i].err.size();
            expectSameFiles(lone.files[i], filesOf(together.path(), all[i]));
        }
        EXPECT_EQ(run.out.size(), outAt);
        EXPECT_EQ(run.err.size(), errAt);
    }
}

TEST(Runs, OneStateRunsEveryCaseAsAFreshStateDoes) {
    std::vector<Entry> all = entries();
    ASSERT_FALSE(all.empty());
    LoneRuns lone;
    runAlone(all, lone);
    TempDir inProcess;
    // A state that holds garbage before its first run: each reset must
    // clear, or leave unread, whatever lies in it.
    auto state = std::make_unique<AssemblyState>();
    std::memset(static_cast<void*>(state.get()), 0xA5, sizeof(AssemblyState));
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(nameOf(all[i]));
        setUp(inProcess.path(), all[i]);
        RunResult run = runCommandLineOn(*state, inProcess.path(), argumentsOf(all[i]));
        EXPECT_EQ(run.status, lone.results[i].status);
        EXPECT_EQ(run.out, lone.results[i].out);
        EXPECT_EQ(run.err, lone.results[i].err);
        expectSameFiles(lone.files[i], filesOf(inProcess.path(), all[i]));
    }
}

}  // namespace
