// Writes the editor support files, a Vim syntax file and a VS Code language
// extension, from MnemonicTable, RegisterNames and the directive list
// (source/directive_list.h), so that the highlighting cannot drift from the
// assembler: the files under editors/ are this program's output, and
// test_editors fails when they differ. To refresh them:
//
//   build/default/tools/make_editor_files editors
//
// The lexical rules written into the files are those of docs/language.md:
// names are letters and digits beginning with a letter, case matters, numbers
// are decimal with an optional sign, "$" hexadecimal or "#" binary (a sign or
// prefix alone reads as 0), ";" begins a comment, and a name followed by a
// colon (blanks may stand between) is a label. A mnemonic, directive or
// register followed by a colon stays what it is, so those are matched first.
// The extended language adds names with "_", the numbers 0x41, 0b101 and
// 41h, character literals, strings, the operators and parentheses of its
// expressions, the functions LOW, HIGH and DEFINED (any case, before "("),
// the directives of its own (every row of the directive list), the name a
// .MACRO line defines, and the parameter references of macro bodies, "\name"
// and "\@"; its keywords in other cases count by their place in the
// statement, which a highlighter does not see, so only the upper-case ones
// are keywords here.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "isa/instruction_set.h"
#include "isa/names.h"
#include "source/directive_list.h"

namespace {

// The extended language's directives after their ".", in the list's order,
// separated by `bar` ("\\|" for Vim, "|" for Oniguruma).
std::string extendedDirectives(const std::string& bar) {
    std::string text;
    for (const DirectiveEntry& entry : DirectiveTable) text += (text.empty() ? "" : bar) + std::string(entry.name + 1);
    return text;
}

// The directive that names a macro, after its ".".
const std::string MacroDirective = directiveName(DIRECTIVE_MACRO) + 1;

constexpr int LINE_WIDTH = 78;  // of the Vim file's keyword lines

bool isDirective(OperandFormat format) {
    return format == F_EQU || format == F_REGDEF || format == F_DS || format == F_ORG ||
           format == F_PRAM || format == F_WORD;
}

// The rows a user writes: every row but the second word of LDA, whose name
// is a blank.
constexpr bool writtenInSource(const MnemonicEntry& entry) { return entry.format != F_LOAD_ADDR_HI; }

// The patterns below insert the names as they are, so each must be a name
// of the language, which needs no escaping in a regular expression.
constexpr bool isName(const char* name) {
    if (!isLetter(name[0])) return false;
    for (int i = 1; name[i] != '\0'; ++i) {
        if (!isLetter(name[i]) && !isDigit(name[i])) return false;
    }
    return true;
}

constexpr bool everyNameIsAName() {
    for (const MnemonicEntry& entry : MnemonicTable) {
        if (writtenInSource(entry) && !isName(entry.name)) return false;
    }
    for (const char* name : RegisterNames) {
        if (!isName(name)) return false;
    }
    for (const DirectiveEntry& entry : DirectiveTable) {
        if (entry.name[0] != '.' || !isName(entry.name + 1)) return false;
    }
    return true;
}
static_assert(everyNameIsAName());

struct Names {
    std::vector<std::string> mnemonics;
    std::vector<std::string> directives;
    std::vector<std::string> registers;
};

Names namesOfTheTable() {
    Names names;
    for (const MnemonicEntry& entry : MnemonicTable) {
        if (!writtenInSource(entry)) continue;
        (isDirective(entry.format) ? names.directives : names.mnemonics).push_back(entry.name);
    }
    for (const char* name : RegisterNames) names.registers.push_back(name);
    return names;
}

// "syntax keyword GROUP" lines holding the names, none longer than LINE_WIDTH.
std::string vimKeywords(const std::string& group, const std::vector<std::string>& names) {
    const std::string start = "syntax keyword " + group;
    std::string text;
    std::string line = start;
    for (const std::string& name : names) {
        if (line.size() + 1 + name.size() > LINE_WIDTH && line != start) {
            text += line + "\n";
            line = start;
        }
        line += " " + name;
    }
    return text + line + "\n";
}

// The number forms and the label, once for Vim's regular expressions and once
// for the Oniguruma expressions of TextMate grammars. Neither form starts
// right after a letter or digit: the 2 of Delay2 and the AB of 12AB: belong
// to a name and a number.
const char* const VimNotAfterName = R"(\%([A-Za-z0-9_]\)\@1<!)";
const char* const OnigNotAfterName = "(?<![A-Za-z0-9_])";
const char* const OnigNotBeforeName = "(?![A-Za-z0-9_])";
// The extended language's numbers, tried before base's: 41h (and 0B101h)
// first, then 0x41, then 0b101.
const char* const VimExtendedNumber = R"([0-9][0-9A-Fa-f]*[hH]\|0[xX][0-9A-Fa-f]\+\|0[bB][01]\+)";
const char* const OnigExtendedNumber = "(?:[0-9][0-9A-Fa-f]*[hH]|0[xX][0-9A-Fa-f]+|0[bB][01]+)";
// A character literal: one character but the quote and "\", or an escape.
const char* const VimCharacter = R"('\%([^'\\]\|\\[nrt0\\'\"]\|\\x[0-9A-Fa-f]\{2}\)')";
const char* const OnigCharacter = R"('(?:[^'\\]|\\[nrt0\\'"]|\\x[0-9A-Fa-f]{2})')";
// A string of DW, and the expressions' operators and functions.
const char* const VimString = R"("\%([^"\\]\|\\.\)*")";
const char* const OnigString = R"("(?:[^"\\]|\\.)*")";
const char* const VimOperator = R"([-+*/%~!<>=&|^()])";
const char* const OnigOperator = R"([-+*/%~!<>=&|^()])";
const char* const VimFunction = R"(\c\<\%(LOW\|HIGH\|DEFINED\)\ze[\x01-\x20]*()";
const char* const OnigFunction = "(?i:LOW|HIGH|DEFINED)(?=[\\x01-\\x20]*\\()";
// A macro body's "\\name" (the longest run of name characters) and "\\@".
const char* const VimParameter = R"(\\\%([A-Za-z_][A-Za-z0-9_]*\|@\))";
const char* const OnigParameter = R"(\\(?:[A-Za-z_][A-Za-z0-9_]*|@))";

std::string vimSyntax(const Names& names) {
    std::string text;
    text += "\" Vim syntax file\n"
            "\" Language:   ORVEX assembly, as orvexasm " ORVEXASM_VERSION " assembles it\n"
            "\" Maintainer: orvexasm maintainers <maintainers@orvexasm.invalid>\n"
            "\" Made by make_editor_files from the assembler's instruction table: do not\n"
            "\" edit, make it anew (docs/editors.md says how).\n"
            "\"\n"
            "\" Nothing here claims *.asm files, which other assemblers use too. Turn it on\n"
            "\" with the modeline \"; vim: ft=orvex\" in a source, or for every *.asm file\n"
            "\" with \"autocmd BufRead,BufNewFile *.asm set filetype=orvex\" in your vimrc.\n"
            "\n"
            "if exists('b:current_syntax')\n"
            "  finish\n"
            "endif\n"
            "let s:cpo_save = &cpo\n"
            "set cpo&vim\n"
            "\n"
            "\" Mnemonics, directives and registers are upper case, and case matters.\n"
            "syntax case match\n"
            "\" A name is letters, digits and \"_\" (the extended language's); \".\" is no\n"
            "\" part of one.\n"
            "syntax iskeyword 48-57,65-90,95,97-122\n"
            "\n";
    text += vimKeywords("orvexMnemonic", names.mnemonics);
    text += vimKeywords("orvexDirective", names.directives);
    text += vimKeywords("orvexRegister", names.registers);
    text += "\" The extended language's directives, in any case.\n"
            "syntax match orvexDirective \"\\c\\.\\%(" + extendedDirectives("\\|") + "\\)\\>\"\n";
    // Defined after the line above, so that at ".MACRO" this match wins and
    // hands the blanks and the name after it to orvexMacro.
    text += "\" The name that .MACRO defines; calls are not told from other words.\n"
            "syntax match orvexDirective \"\\c\\." + MacroDirective + "\\>\" nextgroup=orvexMacro skipwhite\n"
            "syntax match orvexMacro \"[A-Za-z_][A-Za-z0-9_]*\" contained\n"
            "\" A macro body's parameter references, \\name and \\@ (none in strings,\n"
            "\" character literals and comments, which are matched from their first\n"
            "\" character on).\n"
            "syntax match orvexParameter \"";
    text += VimParameter;
    text += "\"\n";
    text += "\" The extended language's operators and parentheses; a sign before a number\n"
            "\" is the number's, which is matched after them.\n"
            "syntax match orvexOperator \"";
    text += VimOperator;
    text += "\"\n"
            "\" Its functions, in any case, where \"(\" follows.\n"
            "syntax match orvexFunction \"";
    text += VimNotAfterName;
    text += VimFunction;
    text += "\"\n";
    text += "\n"
            "\" Decimal with an optional sign, $ hexadecimal, # binary; a sign or a prefix\n"
            "\" alone reads as 0. The extended language's 41h, 0x41 and 0b101, and its\n"
            "\" character literals.\n"
            "syntax match orvexNumber \"";
    text += VimNotAfterName;
    text += "\\%(";
    text += VimExtendedNumber;
    text += "\\|[+-][0-9]*\\|[0-9]\\+\\|\\$[0-9A-Fa-f]*\\|#[01]*\\)\"\n"
            "syntax match orvexCharacter \"";
    text += VimCharacter;
    text += "\"\n"
            "\" A string of DW.\n"
            "syntax match orvexString +";
    text += VimString;
    text += "+\n"
            "\" A name and its colon, with any blanks between them. A mnemonic or register\n"
            "\" before a colon stays a keyword: keywords come before matches.\n"
            "syntax match orvexLabel \"";
    text += VimNotAfterName;
    text += "@\\=[A-Za-z_][A-Za-z0-9_]*\\ze[\\x01-\\x20]*:\"\n"
            "\" A local label where it is used.\n"
            "syntax match orvexLocal \"@[A-Za-z_][A-Za-z0-9_]*\"\n"
            "syntax match orvexComment \";.*$\" contains=@Spell\n"
            "\n"
            "highlight default link orvexMnemonic Statement\n"
            "highlight default link orvexDirective PreProc\n"
            "highlight default link orvexRegister Identifier\n"
            "highlight default link orvexNumber Number\n"
            "highlight default link orvexCharacter Character\n"
            "highlight default link orvexString String\n"
            "highlight default link orvexOperator Operator\n"
            "highlight default link orvexFunction Function\n"
            "highlight default link orvexLabel Label\n"
            "highlight default link orvexLocal Label\n"
            "highlight default link orvexMacro Macro\n"
            "highlight default link orvexParameter Special\n"
            "highlight default link orvexComment Comment\n"
            "\n"
            "let b:current_syntax = 'orvex'\n"
            "let &cpo = s:cpo_save\n"
            "unlet s:cpo_save\n";
    return text;
}

std::string alternatives(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : "|") + name;
    return text;
}

// A JSON string holding `text`; the expressions hold backslashes only.
std::string json(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

std::string grammarRule(const std::string& key, const std::string& scope, const std::string& match,
                        bool last = false) {
    return "    " + json(key) + ": {\n      \"name\": " + json(scope + ".orvex") +
           ",\n      \"match\": " + json(match) + "\n    }" + (last ? "\n" : ",\n");
}

// A rule whose groups take scopes of their own: the match has none.
std::string grammarCaptureRule(const std::string& key, const std::string& match,
                               const std::vector<std::string>& groupScopes) {
    std::string text = "    " + json(key) + ": {\n      \"match\": " + json(match) +
                       ",\n      \"captures\": {\n";
    for (std::size_t i = 0; i < groupScopes.size(); ++i) {
        text += "        " + json(std::to_string(i + 1)) + ": {\"name\": " +
                json(groupScopes[i] + ".orvex") + "}" + (i + 1 < groupScopes.size() ? ",\n" : "\n");
    }
    return text + "      }\n    },\n";
}

std::string textMateGrammar(const Names& names) {
    const std::string notAfter = OnigNotAfterName;
    const std::string notBefore = OnigNotBeforeName;
    // Tried in this order where two rules match at the same place: a
    // mnemonic or register before a colon is no label.
    // ".MACRO NAME" comes before the directive alone.
    const char* const order[] = {"comment",   "string",    "mnemonic", "macro",     "directive",
                                 "register",  "function",  "label",    "local",     "parameter",
                                 "character", "extended",  "hex",      "binary",    "decimal",
                                 "operator"};
    std::string text = "{\n"
                       "  \"comment\": \"Made by make_editor_files from the instruction table of "
                       "orvexasm " ORVEXASM_VERSION ": do not edit\",\n"
                       "  \"name\": \"ORVEX assembly\",\n"
                       "  \"scopeName\": \"source.orvex\",\n"
                       "  \"patterns\": [\n";
    for (std::size_t i = 0; i < std::size(order); ++i) {
        text += std::string("    {\"include\": \"#") + order[i] + "\"}" +
                (i + 1 < std::size(order) ? ",\n" : "\n");
    }
    text += "  ],\n  \"repository\": {\n";
    text += grammarRule("comment", "comment.line.semicolon", ";.*$");
    text += grammarRule("string", "string.quoted.double", OnigString);
    text += grammarRule("mnemonic", "keyword.other.mnemonic",
                        notAfter + "(?:" + alternatives(names.mnemonics) + ")" + notBefore);
    text += grammarCaptureRule("macro",
                               notAfter + "(\\.(?i:" + MacroDirective + "))[\\x01-\\x20]+([A-Za-z_][A-Za-z0-9_]*)",
                               {"keyword.other.directive", "entity.name.function.macro"});
    text += grammarRule("directive", "keyword.other.directive",
                        notAfter + "(?:" + alternatives(names.directives) + "|\\.(?i:" + extendedDirectives("|") + "))" +
                            notBefore);
    text += grammarRule("register", "variable.language.register",
                        notAfter + "(?:" + alternatives(names.registers) + ")" + notBefore);
    text += grammarRule("function", "support.function", notAfter + OnigFunction);
    text += grammarRule("label", "entity.name.function.label",
                        notAfter + "@?[A-Za-z_][A-Za-z0-9_]*(?=[\\x01-\\x20]*:)");
    text += grammarRule("local", "entity.name.function.label.local", "@[A-Za-z_][A-Za-z0-9_]*");
    text += grammarRule("parameter", "variable.parameter", OnigParameter);
    text += grammarRule("character", "constant.character", OnigCharacter);
    text += grammarRule("extended", "constant.numeric.extended",
                        notAfter + OnigExtendedNumber + notBefore);
    text += grammarRule("hex", "constant.numeric.hex", notAfter + "\\$[0-9A-Fa-f]*");
    text += grammarRule("binary", "constant.numeric.binary", notAfter + "#[01]*");
    text += grammarRule("decimal", "constant.numeric.decimal", notAfter + "(?:[+-][0-9]*|[0-9]+)");
    text += grammarRule("operator", "keyword.operator", OnigOperator, true);
    return text + "  }\n}\n";
}

// The extended language's expressions pair "(" and ")" (base refuses both).
std::string languageConfiguration() {
    return "{\n"
           "  \"comments\": {\n"
           "    \"lineComment\": \";\"\n"
           "  },\n"
           "  \"brackets\": [[\"(\", \")\"]],\n"
           "  \"autoClosingPairs\": [],\n"
           "  \"surroundingPairs\": [],\n"
           "  \"wordPattern\": \"[A-Za-z_][A-Za-z0-9_]*|\\\\$[0-9A-Fa-f]+|#[01]+|[+-]?[0-9][0-9A-Za-z]*\"\n"
           "}\n";
}

// No "extensions": the language is chosen by the user, never for every *.asm.
std::string packageJson() {
    return "{\n"
           "  \"name\": \"orvex\",\n"
           "  \"displayName\": \"ORVEX assembly\",\n"
           "  \"description\": \"Syntax highlighting for ORVEX assembly sources of orvexasm\",\n"
           "  \"version\": \"" ORVEXASM_VERSION "\",\n"
           "  \"publisher\": \"orvexasm\",\n"
           "  \"license\": \"MIT\",\n"
           "  \"engines\": {\n"
           "    \"vscode\": \"^1.20.0\"\n"
           "  },\n"
           "  \"categories\": [\"Programming Languages\"],\n"
           "  \"contributes\": {\n"
           "    \"languages\": [\n"
           "      {\n"
           "        \"id\": \"orvex\",\n"
           "        \"aliases\": [\"ORVEX assembly\", \"orvex\"],\n"
           "        \"configuration\": \"./language-configuration.json\"\n"
           "      }\n"
           "    ],\n"
           "    \"grammars\": [\n"
           "      {\n"
           "        \"language\": \"orvex\",\n"
           "        \"scopeName\": \"source.orvex\",\n"
           "        \"path\": \"./syntaxes/orvex.tmLanguage.json\"\n"
           "      }\n"
           "    ]\n"
           "  }\n"
           "}\n";
}

bool writeText(const std::filesystem::path& file, const std::string& text) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        std::fprintf(stderr, "make_editor_files: cannot write %s\n", file.string().c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_editor_files DIR   (writes DIR/vim and DIR/vscode)\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    const Names names = namesOfTheTable();
    bool written = writeText(dir / "vim" / "syntax" / "orvex.vim", vimSyntax(names));
    written = writeText(dir / "vscode" / "package.json", packageJson()) && written;
    written = writeText(dir / "vscode" / "language-configuration.json", languageConfiguration()) &&
              written;
    written = writeText(dir / "vscode" / "syntaxes" / "orvex.tmLanguage.json",
                        textMateGrammar(names)) &&
              written;
    return written ? 0 : 1;
}
