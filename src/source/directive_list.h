// The one list of the extended language's directives: those the first pass
// reads itself, before the statement assembler, and .EXTENDED, which opts a
// source in. Every consumer expands it: the enum and the look-up below, the
// first pass's dispatch (control/first_pass.cpp), the names the messages
// show, the editor files (tools/make_editor_files.cpp) and the directive
// table of docs/language.md (tools/print_directives.cpp). A new directive is
// one row here and its handler.
//
//   DIRECTIVE(identifier, name, handler, flags, operands)
//
// The handler takes (AssemblyState&, const LineHead&, StructureDirective);
// nullptr hands the line to the statement assembler, as a line with no
// directive. The flags say where the first pass takes the directive:
//   DF_OPENS       it opens a block (a conditional block, a definition);
//   DF_CLOSES      it closes one (.ELSE closes a branch and opens the next);
//   DF_IN_SKIPPED  it acts in a skipped branch, whose blocks it keeps;
//                  its row is skipped when its block's surroundings are (a
//                  DF_CLOSES row), or when the lines around it are;
//   DF_DEFINITION  it is taken inside a macro definition, where every
//                  other line is the body's;
//   DF_EXTENDED    only the extended language has it (base looks for
//                  .EXTENDED alone, before its first statement);
//   DF_LABEL       a label may stand before it; before any other a label is
//                  refused (none of them has an address) and it still acts.
// The operands are the reference's words for the table.
#pragma once

#include <cstdint>

enum DirectiveFlag : std::uint8_t {
    DF_OPENS = 1,
    DF_CLOSES = 2,
    DF_IN_SKIPPED = 4,
    DF_DEFINITION = 8,
    DF_EXTENDED = 16,
    DF_LABEL = 32,
};

// clang-format off
#define DIRECTIVES(X)                                                                                       \
    X(DIRECTIVE_EXTENDED, ".EXTENDED", nullptr,             DF_LABEL,                                 "")     \
    X(DIRECTIVE_INCLUDE,  ".INCLUDE",  includeFile,         DF_EXTENDED,                              "\"file\"") \
    X(DIRECTIVE_IFDEF,    ".IFDEF",    readConditional,     DF_EXTENDED | DF_IN_SKIPPED | DF_OPENS,   "name") \
    X(DIRECTIVE_IFNDEF,   ".IFNDEF",   readConditional,     DF_EXTENDED | DF_IN_SKIPPED | DF_OPENS,   "name") \
    X(DIRECTIVE_IF,       ".IF",       readConditional,     DF_EXTENDED | DF_IN_SKIPPED | DF_OPENS,   "expression") \
    X(DIRECTIVE_ELSEIF,   ".ELSEIF",   readConditional,     DF_EXTENDED | DF_IN_SKIPPED | DF_CLOSES | DF_OPENS, "expression") \
    X(DIRECTIVE_ELSE,     ".ELSE",     readConditional,     DF_EXTENDED | DF_IN_SKIPPED | DF_CLOSES | DF_OPENS, "") \
    X(DIRECTIVE_ENDIF,    ".ENDIF",    readConditional,     DF_EXTENDED | DF_IN_SKIPPED | DF_CLOSES,  "")     \
    X(DIRECTIVE_ERROR,    ".ERROR",    reportSourceMessage, DF_EXTENDED,                              "\"text\"") \
    X(DIRECTIVE_WARNING,  ".WARNING",  reportSourceMessage, DF_EXTENDED,                              "\"text\"") \
    X(DIRECTIVE_MACRO,    ".MACRO",    openDefinition,      DF_EXTENDED | DF_DEFINITION | DF_OPENS,   "NAME [parameter, ...]") \
    X(DIRECTIVE_ENDM,     ".ENDM",     closeDefinition,     DF_EXTENDED | DF_DEFINITION | DF_CLOSES,  "")
// clang-format on

enum StructureDirective : std::uint8_t {
#define DIRECTIVE_ID(id, ...) id,
    DIRECTIVES(DIRECTIVE_ID)
#undef DIRECTIVE_ID
    DIRECTIVE_NONE,  // the line holds none of them
};
constexpr int DIRECTIVE_COUNT = DIRECTIVE_NONE;

struct DirectiveEntry {
    const char* name;  // "." and upper case: the spelling the messages show
    std::uint8_t flags;
    const char* operands;
};

inline constexpr DirectiveEntry DirectiveTable[DIRECTIVE_COUNT] = {
#define DIRECTIVE_ENTRY(id, name, handler, flags, operands) {name, flags, operands},
    DIRECTIVES(DIRECTIVE_ENTRY)
#undef DIRECTIVE_ENTRY
};

constexpr const char* directiveName(StructureDirective directive) { return DirectiveTable[directive].name; }
constexpr std::uint8_t directiveFlags(StructureDirective directive) {
    return directive == DIRECTIVE_NONE ? 0 : DirectiveTable[directive].flags;
}

// The directive that the `length` characters of `word` spell in any case,
// or DIRECTIVE_NONE.
StructureDirective findDirective(const char* word, int length);
