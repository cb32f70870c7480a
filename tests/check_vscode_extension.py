#!/usr/bin/env python3
"""Checks the VS Code extension under editors/vscode as VS Code would load it.

The manifest, the language configuration and the grammar must be valid JSON,
the manifest must point at files that exist and claim no file extension, and
the grammar, applied the way a TextMate tokenizer applies a flat list of
match rules (at each place the rule whose match starts first, ties to the
first rule listed), must give each kind of token its scope. Python's regular
expressions stand in for Oniguruma here: the grammar uses only what both read
alike (classes, alternation, look-ahead and fixed-width look-behind).

Usage: check_vscode_extension.py EDITORS_DIR
"""
import json
import re
import sys
from pathlib import Path

CASES = [
    # line, token (its first occurrence), scope or None
    ("start:  LDL  R1, $1F        ; load", "start", "entity.name.function.label.orvex"),
    ("start:  LDL  R1, $1F        ; load", "LDL", "keyword.other.mnemonic.orvex"),
    ("start:  LDL  R1, $1F        ; load", "R1", "variable.language.register.orvex"),
    ("start:  LDL  R1, $1F        ; load", "$1F", "constant.numeric.hex.orvex"),
    ("start:  LDL  R1, $1F        ; load", "; load", "comment.line.semicolon.orvex"),
    ("; LDL R1, 5 in a comment", "LDL R1, 5", "comment.line.semicolon.orvex"),
    ("loop :  JMP loop", "loop", "entity.name.function.label.orvex"),
    ("Delay2: DEC R15", "Delay2", "entity.name.function.label.orvex"),
    ("        ADD R15, R16", "R15", "variable.language.register.orvex"),
    ("        ADD R15, R16", "R16", None),
    ("        LDL r1, 5", "r1", None),
    ("        ldl R1, 5", "ldl", None),
    ("        LDL R1, -5", "-5", "constant.numeric.decimal.orvex"),
    ("        LDL R1, #101", "#101", "constant.numeric.binary.orvex"),
    ("        LDL R1, 12AB", "12", "constant.numeric.decimal.orvex"),
    ("        LDL R1, 12AB", "AB", None),
    ("        INC Delay2", "Delay2", None),
    ("N       EQU 5", "EQU", "keyword.other.directive.orvex"),
    ("N       EQU 5", "N", None),
    ("        DW  $FFFF ; a word", "DW", "keyword.other.directive.orvex"),
    ("LOOP: NOP", "LOOP", "keyword.other.mnemonic.orvex"),
    ("LOOP: NOP", "NOP", "keyword.other.mnemonic.orvex"),
    ("MARKS:  JMP MARKS", "MARKS", "entity.name.function.label.orvex"),
    # The extended language's tokens.
    ("BUF_LEN: LDL R1, 0x41", "BUF_LEN", "entity.name.function.label.orvex"),
    ("BUF_LEN: LDL R1, 0x41", "0x41", "constant.numeric.extended.orvex"),
    ("        LDL R1, 41h", "41h", "constant.numeric.extended.orvex"),
    ("        LDL R1, 0B101h", "0B101h", "constant.numeric.extended.orvex"),
    ("        LDL R1, 0b101", "0b101", "constant.numeric.extended.orvex"),
    ("        LDL R1, 12AB", "12", "constant.numeric.decimal.orvex"),
    ("        LDL R1, 'A'", "'A'", "constant.character.orvex"),
    ("        LDL R1, '\\n'", "'\\n'", "constant.character.orvex"),
    ("        LDL R1, '\\x7F'", "'\\x7F'", "constant.character.orvex"),
    ("        INC MY_R1", "MY_R1", None),
    ("        .EXTENDED", ".EXTENDED", "keyword.other.directive.orvex"),
    ("        .extended", ".extended", "keyword.other.directive.orvex"),
    ("        LDL R1, BUF_LEN-7", "-", "keyword.operator.orvex"),
    ("        LDL R1, BUF_LEN-7", "7", "constant.numeric.decimal.orvex"),
    ("        LDL R1, (1 << 4) | 2", "<<", "keyword.operator.orvex"),
    ("        LDL R1, (1 << 4) | 2", "(", "keyword.operator.orvex"),
    ("        LDL R1, -5 * 2", "-5", "constant.numeric.decimal.orvex"),
    ("        LDL R1, LOW(msg)", "LOW", "support.function.orvex"),
    ("        LDL R1, high (msg)", "high", "support.function.orvex"),
    ("        LDL R1, LOW", "LOW", None),
    ('        DW "Hi; \\"you\\"", 0', '"Hi; \\"you\\""', "string.quoted.double.orvex"),
    # Macros: the directives, the name a definition gives, and the parameter
    # references of a body, which strings, literals and comments do not hold.
    ("        .MACRO  LDI16 reg, value", ".MACRO", "keyword.other.directive.orvex"),
    ("        .MACRO  LDI16 reg, value", "LDI16", "entity.name.function.macro.orvex"),
    ("        .MACRO  LDI16 reg, value", "reg", None),
    ("        .macro\tputc ch", ".macro", "keyword.other.directive.orvex"),
    ("        .macro\tputc ch", "putc", "entity.name.function.macro.orvex"),
    ("        .ENDM", ".ENDM", "keyword.other.directive.orvex"),
    ("        .endm", ".endm", "keyword.other.directive.orvex"),
    ("        .ENDMACRO", ".ENDMACRO", None),
    ("        LDL     \\reg, LOW(\\value)", "\\reg", "variable.parameter.orvex"),
    ("        LDL     \\reg, LOW(\\value)", "LOW", "support.function.orvex"),
    ("        LDL     \\reg, LOW(\\value)", "\\value", "variable.parameter.orvex"),
    ("@wait:  DW      \\@, \\n_2", "\\@", "variable.parameter.orvex"),
    ("@wait:  DW      \\@, \\n_2", "\\n_2", "variable.parameter.orvex"),
    ('        DW      "a\\nb", \'\\n\', \\n', '"a\\nb"', "string.quoted.double.orvex"),
    ('        DW      "a\\nb", \'\\n\', \\n', "'\\n'", "constant.character.orvex"),
    ("        NOP     ; \\n in a comment", "; \\n in a comment", "comment.line.semicolon.orvex"),
]


def rules_of(grammar):
    """Each rule's expression, the scope of its whole match (or None) and the
    scopes of its numbered groups."""
    rules = []
    for pattern in grammar["patterns"]:
        rule = grammar["repository"][pattern["include"].lstrip("#")]
        captures = {int(group): capture["name"] for group, capture in rule.get("captures", {}).items()}
        rules.append((re.compile(rule["match"]), rule.get("name"), captures))
    return rules


def scopes_of(line, rules):
    """The scope of each character of the line, or None."""
    scopes = [None] * len(line)
    position = 0
    while position < len(line):
        best = None
        for expression, scope, captures in rules:
            match = expression.search(line, position)
            if match and match.end() > match.start() and (best is None or match.start() < best[0].start()):
                best = (match, scope, captures)
        if best is None:
            break
        match, scope, captures = best
        for i in range(match.start(), match.end()):
            scopes[i] = scope
        for group, group_scope in captures.items():
            if match.start(group) >= 0:
                for i in range(match.start(group), match.end(group)):
                    scopes[i] = group_scope
        position = match.end()
    return scopes


def main():
    editors = Path(sys.argv[1])
    extension = editors / "vscode"
    failures = []
    manifest = json.loads((extension / "package.json").read_text())
    json.loads((extension / "language-configuration.json").read_text())
    for language in manifest["contributes"]["languages"]:
        if "extensions" in language or "filenamePatterns" in language:
            failures.append(f"the language {language['id']} claims files by their names")
        if not (extension / language["configuration"]).is_file():
            failures.append(f"{language['configuration']} is missing")
    grammar_entry = manifest["contributes"]["grammars"][0]
    grammar = json.loads((extension / grammar_entry["path"]).read_text())
    if grammar["scopeName"] != grammar_entry["scopeName"]:
        failures.append("the grammar's scope name is not the manifest's")
    configuration = json.loads((extension / "language-configuration.json").read_text())
    if configuration["comments"]["lineComment"] != ";":
        failures.append("the line comment is not ';'")

    rules = rules_of(grammar)
    for line, token, expected in CASES:
        column = line.index(token)
        scopes = scopes_of(line, rules)[column:column + len(token)]
        if any(scope != expected for scope in scopes):
            failures.append(f"{token!r} in {line!r}: {sorted(set(map(str, scopes)))}, expected {expected}")
    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print(f"the VS Code extension loads and gives {len(CASES)} tokens their scopes")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
