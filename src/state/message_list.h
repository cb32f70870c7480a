// Every message of the assembler, one row each, expanded by messages.h (no
// include guard: it is read once per expansion). A new message is one row.
//
//   MESSAGE(identifier, severity, the dialogue's text, the command line's text, cause)
//
// A text is null where that mode never says the message. "{name}" stands for
// the next argument of the report (the name only tells what it is); a text
// may use fewer arguments than the other, never others or in another order.
// The cause is the language reference's words for the error table of
// docs/language.md (printed by print_messages); rows without one are not in
// that table.
//
// clang-format off

// ------------------------------------------------ errors of a source line
// The dialogue: "*** TEXT on line N!" and a pause; the command line:
// "FILE:LINE:COLUMN: error: TEXT".
MESSAGE(MSG_SYNTAX_ERROR, SEVERITY_ERROR,
        "Syntax error", "Syntax error at '{text}'",
        "a character that begins no token")
MESSAGE(MSG_INVALID_OPCODE, SEVERITY_ERROR,
        "Invalid opcode", "Invalid opcode '{name}'",
        "the operation is not a mnemonic or directive")
MESSAGE(MSG_DUPLICATE_SYMBOL, SEVERITY_ERROR,
        "Duplicate symbol", "Duplicate symbol '{name}'",
        "a name defined a second time")
MESSAGE(MSG_MISSING_LABEL_EQU, SEVERITY_ERROR,
        "Missing label for EQU", "EQU needs a name in front, without a colon",
        "the directive has no name in front (or the name has a colon)")
MESSAGE(MSG_MISSING_LABEL_REG, SEVERITY_ERROR,
        "Missing label for REG", "REG needs a name in front, without a colon",
        "the directive has no name in front (or the name has a colon)")
MESSAGE(MSG_MISSING_LABEL_DS, SEVERITY_ERROR,
        "Missing label for DS", "DS needs a name in front, without a colon",
        "the directive has no name in front (or the name has a colon)")
MESSAGE(MSG_MEMORY_EXHAUSTED, SEVERITY_ERROR,
        "Program memory exhausted",
        "Program memory exhausted (address {address}, memory ends at {highest} with PRAM {romsize})",
        "the location counter is past the highest address")
MESSAGE(MSG_REPEAT_COUNT, SEVERITY_ERROR,
        "Repeat count not 2-255", "Repeat count {value}{expression} is not between 2 and 255",
        "`REP 0` or `REP 1`; the word stays `6800`")
MESSAGE(MSG_TOO_MANY_LINES, SEVERITY_ERROR,
        "Too many source lines", "Too many source lines",
        "line 4096 of the source")
MESSAGE(MSG_SYMBOL_TABLE_OVERFLOW, SEVERITY_ERROR,
        "Symbol table overflow", "Symbol table overflow",
        "a thousandth name")
// The operand readers' (see the operand table of the language reference).
MESSAGE(MSG_INVALID_REGISTER, SEVERITY_ERROR,
        "Invalid register", "Missing register{found}",
        "a register operand that is neither a register nor a name")
MESSAGE(MSG_REGISTER_SYMBOL, SEVERITY_ERROR,
        "Undefined symbol or wrong type or value out of range",
        "'{name}' is not a register or a REG name",
        "a register operand that names no `REG` name")
MESSAGE(MSG_CONSTANT_RANGE, SEVERITY_ERROR,
        "Constant not 0-15", "4-bit constant {value}{expression} is not between 0 and 15",
        "a 4-bit constant that is a number outside 0 to 15")
MESSAGE(MSG_CONSTANT_SYMBOL, SEVERITY_ERROR,
        "Undefined symbol or wrong type or value not 0-15",
        "'{name}' is not an EQU constant between 0 and 15",
        "a 4-bit constant that names no `EQU` constant of value 0 to 15")
MESSAGE(MSG_CONSTANT_MISSING, SEVERITY_ERROR,
        "Missing constant", "Missing 4-bit constant{found}",
        "a 4-bit constant that is neither a number nor a name")
MESSAGE(MSG_PORT_RANGE, SEVERITY_ERROR,
        "Port number not 0-127", "Port number {value}{expression} is not between 0 and 127",
        "a port that is a number outside 0 to 127")
MESSAGE(MSG_PORT_SYMBOL, SEVERITY_ERROR,
        "Undefined symbol or wrong type or value not 0-127",
        "'{name}' is not an EQU constant between 0 and 127",
        "a port that names no `EQU` constant of value 0 to 127")
MESSAGE(MSG_PORT_MISSING, SEVERITY_ERROR,
        "Missing constant or port number", "Missing port number{found}",
        "a port that is neither a number nor a name")
MESSAGE(MSG_IMM8_RANGE, SEVERITY_ERROR,
        "Immediate data not betwwen -128 and +255", "8-bit data {value}{expression} is not between -128 and +255",
        "an 8-bit value that is a number outside -128 to 255")
MESSAGE(MSG_VALUE_SYMBOL, SEVERITY_ERROR,
        "Undefined symbol or wrong type of symbol", "'{name}' is not an EQU constant or a DS name",
        "an 8- or 16-bit value that names neither an `EQU` constant nor a `DS` name")
MESSAGE(MSG_IMM8_MISSING, SEVERITY_ERROR,
        "Missing 8-bit data", "Missing 8-bit data{found}",
        "an 8-bit value that is neither a number nor a name")
MESSAGE(MSG_IMM16_RANGE, SEVERITY_ERROR,
        "Immediate data not betwwen -32,768 and +65,536",
        "16-bit data {value}{expression} is not between -32768 and +65535",
        "a 16-bit value that is a number outside -32768 to 65535 (65536 itself is refused)")
MESSAGE(MSG_IMM16_MISSING, SEVERITY_ERROR,
        "Missing 16-bit data", "Missing 16-bit data{found}",
        "a 16-bit value that is neither a number nor a name")
MESSAGE(MSG_RELATIVE_MISSING, SEVERITY_ERROR,
        "Relative address missing", "Missing jump target{found}",
        "a jump's target that is no name")
MESSAGE(MSG_ABSOLUTE_MISSING, SEVERITY_ERROR,
        "Absolute address missing", "Missing address{found}",
        "a `CALL` or `LDA` target that is no name")
MESSAGE(MSG_MISSING_COMMA, SEVERITY_ERROR,
        "Missing comma", "Missing comma{found}",
        "anything but a comma between two operands")
// The notes that follow some of them: the dialogue's after the pause.
MESSAGE(MSG_DEFINED_HERE, SEVERITY_NOTE,
        nullptr, "\"{name}\" is defined here", nullptr)
MESSAGE(MSG_DEFINED_BY_OPTION, SEVERITY_NOTE,
        nullptr, "\"{name}\" is defined by -D on the command line", nullptr)
MESSAGE(MSG_DEFINED_BY_OPTION_HERE, SEVERITY_NOTE,
        nullptr, "\"{name}\" is defined by -D here", nullptr)
MESSAGE(MSG_MEMORY_STATE, SEVERITY_NOTE,
        " paddr = {paddr} maxaddr = {maxaddr} romsize = {romsize}", nullptr, nullptr)

// ------------------------------------------------ errors of address resolution
// The dialogue: "*** TEXT", without line number or pause; the command line
// at the line and column of the operand. The target is the format's text
// ("Relative address ", ...), then the symbol's name.
MESSAGE(MSG_TARGET_UNDEFINED, SEVERITY_ERROR,
        "{target}{name} is undefined!", "{target}'{name}' is undefined", nullptr)
MESSAGE(MSG_TARGET_TOO_LARGE, SEVERITY_ERROR,
        "{target}{name} is too large!", "{target}'{name}' is too large", nullptr)
MESSAGE(MSG_TARGET_TOO_FAR, SEVERITY_ERROR,
        "{target}{name} is too far from jump!", "{target}'{name}' is too far from the jump", nullptr)
MESSAGE(MSG_WORD_BEYOND_MEMORY, SEVERITY_ERROR,
        "Word at address {address} is beyond the program memory!",
        "Word at address {address} is beyond the program memory", nullptr)

// ------------------------------------------------ warnings (command line only)
// "FILE:LINE:COLUMN: warning: TEXT"; quoted source text shows its control
// characters on a terminal.
MESSAGE(MSG_NUMBER_WRAPPED, SEVERITY_WARNING, nullptr,
        "the number is 2^32 or more, and only its value modulo 2^32 is kept: '{number}'", nullptr)
MESSAGE(MSG_LONE_DOLLAR, SEVERITY_WARNING, nullptr,
        "a '$' without hex digits reads 0, not the current address", nullptr)
MESSAGE(MSG_NAME_NOT_MNEMONIC, SEVERITY_WARNING, nullptr,
        "a name, not a mnemonic (mnemonics are upper case), is ignored: '{name}'", nullptr)
MESSAGE(MSG_NAME_WITHOUT_COLON, SEVERITY_WARNING, nullptr,
        "a name without a colon, which makes no label, is ignored: '{name}'", nullptr)
MESSAGE(MSG_TEXT_AFTER_OPERANDS, SEVERITY_WARNING, nullptr,
        "text after the operands is ignored: '{text}'", nullptr)
MESSAGE(MSG_WORD_REPLACED, SEVERITY_WARNING, nullptr,
        "this word replaces the word at address {address} that line {line} stored", nullptr)
MESSAGE(MSG_REPLACED_WORD_HERE, SEVERITY_NOTE, nullptr,
        "the replaced word was stored here", nullptr)
MESSAGE(MSG_LINE_TOO_LONG, SEVERITY_WARNING, nullptr,
        "the line is longer than {limit} characters; the rest is ignored", nullptr)
MESSAGE(MSG_CTRL_Z_IN_LINE, SEVERITY_WARNING, nullptr,
        "a Ctrl-Z ends the line's text; the rest of the line is ignored", nullptr)
MESSAGE(MSG_LONE_CR, SEVERITY_WARNING, nullptr,
        "a carriage return without a line feed is no line end; it is ignored", nullptr)
MESSAGE(MSG_CTRL_Z_ENDS_SOURCE, SEVERITY_WARNING, nullptr,
        "a Ctrl-Z ends the source before the end of the file; the rest is ignored", nullptr)

// ------------------------------------------------ the extended language
// Command line only, which alone reads it: "FILE:LINE:COLUMN: error: TEXT".
// Its reference is its own chapter of docs/language.md, not the error table.
MESSAGE(MSG_INVALID_NUMBER, SEVERITY_ERROR, nullptr, "Invalid number '{text}'", nullptr)
MESSAGE(MSG_NUMBER_TOO_LARGE, SEVERITY_ERROR, nullptr, "Number '{text}' is larger than 32 bits", nullptr)
MESSAGE(MSG_LONE_DOLLAR_ERROR, SEVERITY_ERROR, nullptr,
        "'$' without hex digits: write '.' for the current address", nullptr)
MESSAGE(MSG_MISSING_QUOTE, SEVERITY_ERROR, nullptr, "Missing closing quote", nullptr)
MESSAGE(MSG_EMPTY_CHARACTER, SEVERITY_ERROR, nullptr, "Empty character literal", nullptr)
MESSAGE(MSG_INVALID_ESCAPE, SEVERITY_ERROR, nullptr, "Invalid escape sequence '{text}'", nullptr)
MESSAGE(MSG_TEXT_AFTER_OPERANDS_ERROR, SEVERITY_ERROR, nullptr, "Text after the operands: '{text}'", nullptr)
MESSAGE(MSG_LABEL_WITHOUT_COLON, SEVERITY_ERROR, nullptr, "Label '{name}' without colon", nullptr)
MESSAGE(MSG_REGISTER_IN_EXPRESSION, SEVERITY_ERROR, nullptr, "Register '{name}' in an expression", nullptr)
MESSAGE(MSG_ADDRESS_RANGE, SEVERITY_ERROR, nullptr, "Address {value}{expression} is not between 0 and 65535", nullptr)
MESSAGE(MSG_UNKNOWN_DIRECTIVE, SEVERITY_ERROR, nullptr, "Unknown directive '{name}'", nullptr)
MESSAGE(MSG_EXTENDED_NOT_FIRST, SEVERITY_ERROR, nullptr, ".EXTENDED is not the first statement", nullptr)
// Expressions, DW lists and forward references.
MESSAGE(MSG_MISSING_PARENTHESIS, SEVERITY_ERROR, nullptr, "Missing closing parenthesis", nullptr)
MESSAGE(MSG_MISSING_OPERAND, SEVERITY_ERROR, nullptr, "Missing operand in expression{found}", nullptr)
MESSAGE(MSG_DEFINED_NEEDS_NAME, SEVERITY_ERROR, nullptr, "DEFINED needs a name in parentheses", nullptr)
MESSAGE(MSG_DIVISION_BY_ZERO, SEVERITY_ERROR, nullptr, "Division by zero", nullptr)
MESSAGE(MSG_SHIFT_COUNT, SEVERITY_ERROR, nullptr, "Shift count {value} is not between 0 and 31", nullptr)
MESSAGE(MSG_EXPRESSION_TOO_COMPLEX, SEVERITY_ERROR, nullptr,
        "Expression too complex (more than {limit} nested parentheses and unary operators)", nullptr)
MESSAGE(MSG_EMPTY_STRING, SEVERITY_ERROR, nullptr, "Empty string", nullptr)
MESSAGE(MSG_FORWARD_NOT_ALLOWED, SEVERITY_ERROR, nullptr, "Forward reference not allowed here", nullptr)
MESSAGE(MSG_CONDITION_UNDEFINED, SEVERITY_ERROR, nullptr,
        "Undefined symbol '{name}' in a condition (.IFDEF tells whether a name is defined)", nullptr)
MESSAGE(MSG_TOO_MANY_FORWARD, SEVERITY_ERROR, nullptr,
        "Too many forward references (at most {expressions} expressions of {operands} operands and operators)", nullptr)
// After the last line, at the operand that named the symbol.
MESSAGE(MSG_UNDEFINED_SYMBOL, SEVERITY_ERROR, nullptr, "Undefined symbol '{name}'", nullptr)
MESSAGE(MSG_CIRCULAR_DEFINITION, SEVERITY_ERROR, nullptr, "Circular definition of '{name}'", nullptr)
// The source's structure: .INCLUDE and its bounds (state/structure.h).
MESSAGE(MSG_INCLUDE_NAME, SEVERITY_ERROR, nullptr, "Missing file name in double quotes{found}", nullptr)
MESSAGE(MSG_INCLUDE_NOT_FOUND, SEVERITY_ERROR, nullptr,
        "Include file '{name}' not found (tried {paths})", nullptr)
MESSAGE(MSG_INCLUDE_NOT_OPENED, SEVERITY_ERROR, nullptr,
        "Cannot open include file '{file}': {reason}", nullptr)
MESSAGE(MSG_RECURSIVE_INCLUDE, SEVERITY_ERROR, nullptr, "Recursive include '{name}'", nullptr)
MESSAGE(MSG_INCLUDE_TOO_DEEP, SEVERITY_ERROR, nullptr,
        "Include nesting too deep (at most {count} files inside one another)", nullptr)
MESSAGE(MSG_TOO_MANY_SOURCE_FILES, SEVERITY_ERROR, nullptr,
        "Too many source files (at most {count} with the main file)", nullptr)
MESSAGE(MSG_TOO_MANY_INCLUSIONS, SEVERITY_ERROR, nullptr,
        "Too many includes (at most {count} in a run)", nullptr)
MESSAGE(MSG_TOO_MANY_INCLUDED_LINES, SEVERITY_ERROR, nullptr,
        "Too many lines from included files and macro expansions (at most {count}); the rest is not read", nullptr)
MESSAGE(MSG_INCLUDE_NOT_READ, SEVERITY_TROUBLE, nullptr,
        "cannot read include file '{file}': {reason}", nullptr)
// Conditionals, and the source's own messages.
MESSAGE(MSG_CONDITION_NAME, SEVERITY_ERROR, nullptr, "Missing name{found}", nullptr)
MESSAGE(MSG_CONDITION_TOO_DEEP, SEVERITY_ERROR, nullptr,
        "Conditional nesting too deep (at most {count} blocks inside one another)", nullptr)
MESSAGE(MSG_ELSE_WITHOUT_IF, SEVERITY_ERROR, nullptr, ".ELSE without .IF, .IFDEF or .IFNDEF in this file", nullptr)
MESSAGE(MSG_ELSEIF_WITHOUT_IF, SEVERITY_ERROR, nullptr, ".ELSEIF without .IF, .IFDEF or .IFNDEF in this file",
        nullptr)
MESSAGE(MSG_ELSE_AFTER_ELSE, SEVERITY_ERROR, nullptr, "{directive} after .ELSE in one block", nullptr)
MESSAGE(MSG_CONDITION_EXPRESSION, SEVERITY_ERROR, nullptr, "Missing expression{found}", nullptr)
MESSAGE(MSG_ENDIF_WITHOUT_IF, SEVERITY_ERROR, nullptr, ".ENDIF without .IF, .IFDEF or .IFNDEF in this file", nullptr)
MESSAGE(MSG_UNCLOSED_CONDITION, SEVERITY_ERROR, nullptr,
        "{directive} without .ENDIF before the end of its file", nullptr)
MESSAGE(MSG_MESSAGE_TEXT, SEVERITY_ERROR, nullptr, "Missing text in double quotes{found}", nullptr)
MESSAGE(MSG_SOURCE_ERROR, SEVERITY_ERROR, nullptr, "{text}", nullptr)
MESSAGE(MSG_SOURCE_WARNING, SEVERITY_WARNING, nullptr, "{text}", nullptr)
MESSAGE(MSG_LABEL_ON_DIRECTIVE, SEVERITY_ERROR, nullptr, "A label cannot stand before this directive", nullptr)
// Macros: their definitions, calls and bounds.
MESSAGE(MSG_MACRO_NAME, SEVERITY_ERROR, nullptr, "Missing macro name{found}", nullptr)
MESSAGE(MSG_MACRO_RESERVED, SEVERITY_ERROR, nullptr, "Macro name '{name}' is a mnemonic or directive", nullptr)
MESSAGE(MSG_MACRO_TWICE, SEVERITY_ERROR, nullptr, "Macro '{name}' is defined twice", nullptr)
MESSAGE(MSG_PARAMETER_NAME, SEVERITY_ERROR, nullptr, "Missing parameter name{found}", nullptr)
MESSAGE(MSG_PARAMETER_TWICE, SEVERITY_ERROR, nullptr, "Parameter '{name}' is named twice", nullptr)
MESSAGE(MSG_TOO_MANY_PARAMETERS, SEVERITY_ERROR, nullptr, "Too many macro parameters (at most {count})", nullptr)
MESSAGE(MSG_UNKNOWN_PARAMETER, SEVERITY_ERROR, nullptr, "Unknown macro parameter '\\{name}'", nullptr)
MESSAGE(MSG_MACRO_IN_DEFINITION, SEVERITY_ERROR, nullptr, ".MACRO inside a macro definition", nullptr)
MESSAGE(MSG_ENDM_WITHOUT_MACRO, SEVERITY_ERROR, nullptr, ".ENDM without .MACRO", nullptr)
MESSAGE(MSG_UNCLOSED_MACRO, SEVERITY_ERROR, nullptr, ".MACRO without .ENDM before the end of its file", nullptr)
MESSAGE(MSG_TOO_MANY_MACROS, SEVERITY_ERROR, nullptr, "Too many macros (at most {count})", nullptr)
MESSAGE(MSG_MACRO_TEXT_FULL, SEVERITY_ERROR, nullptr,
        "Macro bodies too long (at most {characters} characters and {lines} lines in a run)", nullptr)
MESSAGE(MSG_ARGUMENT_COUNT, SEVERITY_ERROR, nullptr, "Wrong number of arguments for macro '{name}': {given} given, {count} expected", nullptr)
MESSAGE(MSG_MACRO_TOO_DEEP, SEVERITY_ERROR, nullptr, "Macro nesting too deep", nullptr)
MESSAGE(MSG_TOO_MANY_EXPANSIONS, SEVERITY_ERROR, nullptr, "Too many macro expansions (at most {count} in a run)", nullptr)
MESSAGE(MSG_ARGUMENT_TEXT_FULL, SEVERITY_ERROR, nullptr,
        "Macro arguments too long (at most {count} characters in a run)", nullptr)
MESSAGE(MSG_EXPANDED_LINE_TOO_LONG, SEVERITY_ERROR, nullptr,
        "Line too long after macro expansion (more than {count} characters)", nullptr)
MESSAGE(MSG_IN_EXPANSION, SEVERITY_NOTE, nullptr, "in expansion of macro '{name}'", nullptr)
// Notes with a fix-it (reportSuggestion), command line only: the first
// argument is the replacement, as the records keep it.
MESSAGE(MSG_DID_YOU_MEAN, SEVERITY_NOTE, nullptr, "did you mean '{replacement}'?", nullptr)
MESSAGE(MSG_SUGGEST_DW, SEVERITY_NOTE, nullptr,
        "did you mean '{replacement}'? words and bytes are stored by DW, without a dot", nullptr)
MESSAGE(MSG_SUGGEST_NO_DOT, SEVERITY_NOTE, nullptr,
        "did you mean '{replacement}'? ORG, EQU, REG and DS are written without a dot", nullptr)
MESSAGE(MSG_SUGGEST_EQU, SEVERITY_NOTE, nullptr,
        "did you mean '{replacement}'? a constant is named by NAME EQU value", nullptr)
MESSAGE(MSG_SUGGEST_INCLUDE, SEVERITY_NOTE, nullptr,
        "did you mean '{replacement}'? a file is included by .INCLUDE \"file\"", nullptr)
MESSAGE(MSG_SUGGEST_INCLUDE_EXTENDED, SEVERITY_NOTE, nullptr,
        "did you mean '{replacement}'? .INCLUDE needs the extended language (--extended, or .EXTENDED first)",
        nullptr)
MESSAGE(MSG_SUGGEST_HEX, SEVERITY_NOTE, nullptr,
        "did you mean '{replacement}'? hex numbers are written with '$'; '0x' needs the extended language", nullptr)
MESSAGE(MSG_CURRENT_ADDRESS_EXTENDED, SEVERITY_NOTE, nullptr,
        "the current address is '.' in the extended language (--extended, or .EXTENDED first)", nullptr)
// Notes with a place: what the name at fault may have meant.
MESSAGE(MSG_MACRO_DEFINED_LATER, SEVERITY_NOTE, nullptr,
        "macro '{name}' is defined here, after its use: a macro must be defined before it is called", nullptr)
MESSAGE(MSG_LOCAL_OF_OTHER_SCOPE, SEVERITY_NOTE, nullptr,
        "'{name}' is defined here, as a local label of '{scope}': it is seen only up to the next label", nullptr)
// Local labels: "@name" belongs to the last colon label.
MESSAGE(MSG_LOCAL_WITHOUT_SCOPE, SEVERITY_ERROR, nullptr, "Local label '{name}' before the first label", nullptr)
MESSAGE(MSG_NAME_TOO_LONG, SEVERITY_ERROR, nullptr,
        "Name too long: '{name}' has more than {limit} characters", nullptr)
// The base warnings where the extended language reads a source otherwise,
// so that such a source is never clean.
MESSAGE(MSG_NAME_VALUE_CUT, SEVERITY_WARNING, nullptr,
        "the name's value {value} does not fit, and only its low {bits} bits are kept: '{name}'", nullptr)
MESSAGE(MSG_REGISTER_AS_ADDRESS, SEVERITY_WARNING, nullptr,
        "a register name as an address: its register number is taken as the address: '{name}'", nullptr)
MESSAGE(MSG_LABEL_ON_ORG, SEVERITY_WARNING, nullptr,
        "a label on an ORG line labels the address before the ORG, not the ORG's: '{name}'", nullptr)

// ------------------------------------------------ problems of a run as a whole
// The dialogue: a console line; the command line: "FILE: error: TEXT".
MESSAGE(MSG_INVALID_BLOCK_COUNT, SEVERITY_NOTE,
        "Invalid number of memory blocks - no output file generated!", nullptr, nullptr)
MESSAGE(MSG_NO_LAYOUT, SEVERITY_ERROR, nullptr,
        "PRAM {romsize} selects no program-memory file; choose one with -f", nullptr)
MESSAGE(MSG_NEEDS_BLOCK_RAMS, SEVERITY_TROUBLE, nullptr,
        "the {format} format needs a block RAM layout (PRAM 1, 2 or 4), not PRAM {romsize}", nullptr)
MESSAGE(MSG_INSTANCE_COUNT, SEVERITY_TROUBLE, nullptr,
        "--instance names {paths} block RAMs, PRAM {romsize} has {blocks}", nullptr)
// A file of the run that cannot be read again or made; the reason follows
// as a line of its own (MSG_CANNOT, MSG_CANNOT_READ_AGAIN).
MESSAGE(MSG_SOURCE_NOT_REREAD, SEVERITY_TROUBLE,
        "ERROR opening source file on second pass!", nullptr, nullptr)
MESSAGE(MSG_LISTING_NOT_CREATED, SEVERITY_TROUBLE,
        "ERROR creating listing file!", nullptr, nullptr)
MESSAGE(MSG_HEX_IMAGE_NOT_CREATED, SEVERITY_TROUBLE,
        "ERROR creating binary output file!", nullptr, nullptr)
MESSAGE(MSG_UCF_NOT_CREATED, SEVERITY_TROUBLE,
        "ERROR creating UCF output file!", nullptr, nullptr)
MESSAGE(MSG_MEMORY_FILE_NOT_CREATED, SEVERITY_TROUBLE,  // the formats the dialogue never writes
        nullptr, nullptr, nullptr)
MESSAGE(MSG_SYMBOL_FILE_NOT_CREATED, SEVERITY_TROUBLE, nullptr, nullptr, nullptr)
// The names a symbol file would declare; a note shows where each is defined.
MESSAGE(MSG_SYMBOL_NAME_REFUSED, SEVERITY_TROUBLE, nullptr,
        "the {format} cannot declare \"{name}\": {reason}; nothing is written", nullptr)
MESSAGE(MSG_SYMBOL_NAMES_COLLIDE, SEVERITY_TROUBLE, nullptr,
        "the {format} cannot declare both \"{name}\" and \"{other}\": {reason}; nothing is written",
        nullptr)

// ------------------------------------------------ program-memory files read by -d
// "FILE:LINE: error: TEXT" (reportFileError).
MESSAGE(MSG_TOO_MANY_TEXT_LINES, SEVERITY_ERROR, nullptr,
        "the memory needs {lines} source lines, more than the {limit} a source can have", nullptr)

// ------------------------------------------------ the readers' faults of a program-memory file
// The first fault of the file ends the reading. Bytes of the file are shown
// as describe() and quote() show them; names and words of the file are the
// user's text.
// Any format (formats/scanner.cpp, formats/formats.cpp).
MESSAGE(MSG_READ_CR_LINE_ENDS, SEVERITY_ERROR, nullptr,
        "the lines end in a carriage return alone (CR): a program-memory file's lines end in LF or CR LF", nullptr)
MESSAGE(MSG_READ_PAST_MEMORY, SEVERITY_ERROR, nullptr,
        "address {address} lies past the {words} words of the program memory", nullptr)
MESSAGE(MSG_READ_PAST_DEPTH, SEVERITY_ERROR, nullptr,
        "address {address} lies past the DEPTH of {words} words", nullptr)
MESSAGE(MSG_READ_ADDRESS_TWICE, SEVERITY_ERROR, nullptr,
        "address {address} is given a second time", nullptr)
MESSAGE(MSG_READ_NOT_IN_BASE, SEVERITY_ERROR, nullptr,
        "{what} {number} is no number in base {radix}", nullptr)
MESSAGE(MSG_READ_OUT_OF_RANGE, SEVERITY_ERROR, nullptr,
        "{what} {sign}{number} is out of range", nullptr)
MESSAGE(MSG_READ_NUMBER_EXPECTED, SEVERITY_ERROR, nullptr,
        "{what} expected, found {found}", nullptr)
MESSAGE(MSG_READ_BAD_HEX_DIGIT, SEVERITY_ERROR, nullptr,
        "bad hex digit {digit}", nullptr)
MESSAGE(MSG_READ_NO_WORDS, SEVERITY_ERROR, nullptr,
        "the file holds no words", nullptr)
MESSAGE(MSG_READ_NOT_READ_BACK, SEVERITY_ERROR, nullptr,
        "this format is not read back", nullptr)
MESSAGE(MSG_READ_EMPTY_FILE, SEVERITY_ERROR, nullptr,
        "the file is empty: no program memory in it", nullptr)
MESSAGE(MSG_READ_UNKNOWN_FORMAT, SEVERITY_ERROR, nullptr,
        "not a program-memory file ({formats})", nullptr)
// The block RAM files, UCF and XDC (formats/block_ram.cpp, ucf.cpp, xdc.cpp).
MESSAGE(MSG_READ_INIT_BEYOND, SEVERITY_ERROR, nullptr,
        "INIT_{index} of {instance}: a block RAM has INIT_00 to INIT_3F only", nullptr)
MESSAGE(MSG_READ_INIT_BAD_DIGIT, SEVERITY_ERROR, nullptr,
        "bad hex digit {digit} in INIT_{index} of {instance}", nullptr)
MESSAGE(MSG_READ_INIT_DIGIT_COUNT, SEVERITY_ERROR, nullptr,
        "INIT_{index} of {instance} has {digits} hex digits, not {needed}", nullptr)
MESSAGE(MSG_READ_INIT_TWICE, SEVERITY_ERROR, nullptr,
        "INIT_{index} of {instance} is given a second time", nullptr)
MESSAGE(MSG_READ_INIT_MISSING, SEVERITY_ERROR, nullptr,
        "INIT_{index} of {instance} is missing", nullptr)
MESSAGE(MSG_READ_BLOCKS_CUT, SEVERITY_ERROR, nullptr,
        "the INIT lines of {base}{block} are missing: the file's comments give {declared} block RAMs", nullptr)
MESSAGE(MSG_READ_BLOCKS_ONE, SEVERITY_ERROR, nullptr,
        "the file's comments give {declared} block RAMs, its first instance {instance} is one: name them with --instance", nullptr)
MESSAGE(MSG_READ_BLOCKS_COUNT, SEVERITY_ERROR, nullptr,
        "the file's comments give {declared} block RAMs, its INIT lines {count}", nullptr)
MESSAGE(MSG_READ_NO_INIT_LINES, SEVERITY_ERROR, nullptr,
        "the file holds no INIT lines", nullptr)
MESSAGE(MSG_READ_INSTANCE_MISSING, SEVERITY_ERROR, nullptr,
        "the INIT lines of {instance} are missing", nullptr)
MESSAGE(MSG_READ_BLOCK_MISSING, SEVERITY_ERROR, nullptr,
        "the INIT lines of {base}{block} are missing", nullptr)
MESSAGE(MSG_READ_NO_INSTANCE_LINES, SEVERITY_ERROR, nullptr,
        "the file holds no INIT lines of the instance {instance}", nullptr)
MESSAGE(MSG_READ_QUOTE_OPEN, SEVERITY_ERROR, nullptr,
        "a quoted name is not closed on its line", nullptr)
MESSAGE(MSG_READ_NAME_TOO_LONG, SEVERITY_ERROR, nullptr,
        "an instance name is longer than {limit} characters", nullptr)
MESSAGE(MSG_READ_UCF_STATEMENT_END, SEVERITY_ERROR, nullptr,
        "the statement does not end with ';'", nullptr)
MESSAGE(MSG_READ_UCF_NO_INSTANCE, SEVERITY_ERROR, nullptr,
        "an instance name is expected after INST", nullptr)
MESSAGE(MSG_READ_UCF_STATEMENT, SEVERITY_ERROR, nullptr,
        "{found} begins no UCF statement", nullptr)
MESSAGE(MSG_READ_UCF_EQUALS, SEVERITY_ERROR, nullptr,
        "'=' expected after INIT_{index}", nullptr)
MESSAGE(MSG_READ_UCF_VALUE_END, SEVERITY_ERROR, nullptr,
        "';' expected after the value of INIT_{index}, found {found}", nullptr)
MESSAGE(MSG_READ_XDC_UNCLOSED, SEVERITY_ERROR, nullptr,
        "a brace, bracket or quote of this command is not closed", nullptr)
MESSAGE(MSG_READ_XDC_VALUE_LONG, SEVERITY_ERROR, nullptr,
        "the value of INIT_{index} is longer than {limit} characters", nullptr)
// COE (formats/coe.cpp).
MESSAGE(MSG_READ_COE_NO_VECTOR, SEVERITY_ERROR, nullptr,
        "the file has no memory_initialization_vector", nullptr)
MESSAGE(MSG_READ_COE_STATEMENT, SEVERITY_ERROR, nullptr,
        "{found} begins no COE statement", nullptr)
MESSAGE(MSG_READ_COE_EQUALS, SEVERITY_ERROR, nullptr,
        "'=' expected after {keyword}", nullptr)
MESSAGE(MSG_READ_COE_RADIX, SEVERITY_ERROR, nullptr,
        "radix {radix}: a COE radix is 2, 10 or 16", nullptr)
MESSAGE(MSG_READ_COE_RADIX_END, SEVERITY_ERROR, nullptr,
        "';' expected after the radix", nullptr)
MESSAGE(MSG_READ_COE_RADIX_FIRST, SEVERITY_ERROR, nullptr,
        "memory_initialization_radix must come before the vector", nullptr)
MESSAGE(MSG_READ_COE_VECTOR_END, SEVERITY_ERROR, nullptr,
        "the vector does not end with ';'", nullptr)
MESSAGE(MSG_READ_COE_EMPTY_VALUE, SEVERITY_ERROR, nullptr,
        "an empty value between commas", nullptr)
MESSAGE(MSG_READ_COE_LEADING_COMMA, SEVERITY_ERROR, nullptr,
        "an empty value before the first comma", nullptr)
MESSAGE(MSG_READ_COE_VECTOR_SIZE, SEVERITY_ERROR, nullptr,
        "the vector holds more than the {words} words of the program memory", nullptr)
MESSAGE(MSG_READ_COE_NO_WORDS, SEVERITY_ERROR, nullptr,
        "the vector holds no words", nullptr)
MESSAGE(MSG_READ_COE_AFTER_VECTOR, SEVERITY_ERROR, nullptr,
        "{found} after the ';' that ends the vector", nullptr)
MESSAGE(MSG_READ_COE_KEYWORD, SEVERITY_ERROR, nullptr,
        "{keyword} is no keyword of a memory's COE file", nullptr)
// The hex image (formats/hex_image.cpp).
MESSAGE(MSG_READ_HEX_TOO_LONG, SEVERITY_ERROR, nullptr,
        "the hex image holds more than {words} words, more than a program can leave", nullptr)
MESSAGE(MSG_READ_HEX_PAST_END, SEVERITY_ERROR, nullptr,
        "address {address} holds {word}: a hex image longer than {words} words holds 8000 from address {last} on", nullptr)
MESSAGE(MSG_READ_HEX_DOLLAR, SEVERITY_ERROR, nullptr,
        "a hex image begins with '$'", nullptr)
MESSAGE(MSG_READ_HEX_UNENDED, SEVERITY_ERROR, nullptr,
        "the hex image ends before its '#'", nullptr)
MESSAGE(MSG_READ_HEX_DIGIT, SEVERITY_ERROR, nullptr,
        "bad hex digit {digit} in the hex image", nullptr)
MESSAGE(MSG_READ_HEX_PART_WORD, SEVERITY_ERROR, nullptr,
        "the digits of the hex image do not make whole words of 4 digits", nullptr)
MESSAGE(MSG_READ_HEX_NO_CHECKSUM, SEVERITY_ERROR, nullptr,
        "the hex image has no checksum before its '#'", nullptr)
MESSAGE(MSG_READ_HEX_CHECKSUM, SEVERITY_ERROR, nullptr,
        "wrong checksum '{checksum}': the words of the hex image need '{needed}'", nullptr)
MESSAGE(MSG_READ_HEX_AFTER_END, SEVERITY_ERROR, nullptr,
        "{found} after the '#' that ends the hex image", nullptr)
// MIF (formats/mif.cpp).
MESSAGE(MSG_READ_MIF_RADIX, SEVERITY_ERROR, nullptr,
        "radix {radix}: a MIF radix is HEX, DEC, UNS, BIN or OCT", nullptr)
MESSAGE(MSG_READ_MIF_COMMENT, SEVERITY_ERROR, nullptr,
        "the comment '%' is not closed", nullptr)
MESSAGE(MSG_READ_MIF_MINUS_TWICE, SEVERITY_ERROR, nullptr,
        "'-' stands twice before a number", nullptr)
MESSAGE(MSG_READ_MIF_EXPECTED, SEVERITY_ERROR, nullptr,
        "'{wanted}' expected {after}, found {found}", nullptr)
MESSAGE(MSG_READ_MIF_NEGATIVE, SEVERITY_ERROR, nullptr,
        "{what} cannot be negative in this radix", nullptr)
MESSAGE(MSG_READ_MIF_AFTER_END, SEVERITY_ERROR, nullptr,
        "{found} after the END of the CONTENT", nullptr)
MESSAGE(MSG_READ_MIF_NO_CONTENT, SEVERITY_ERROR, nullptr,
        "the file has no CONTENT BEGIN", nullptr)
MESSAGE(MSG_READ_MIF_STATEMENT, SEVERITY_ERROR, nullptr,
        "{found} begins no MIF statement", nullptr)
MESSAGE(MSG_READ_MIF_BEGIN, SEVERITY_ERROR, nullptr,
        "BEGIN expected after CONTENT", nullptr)
MESSAGE(MSG_READ_MIF_HEADER_MISSING, SEVERITY_ERROR, nullptr,
        "{keyword} must be given before CONTENT", nullptr)
MESSAGE(MSG_READ_MIF_WIDTH, SEVERITY_ERROR, nullptr,
        "WIDTH {width}: the words of the program memory are 16 bits wide", nullptr)
MESSAGE(MSG_READ_MIF_DEPTH, SEVERITY_ERROR, nullptr,
        "DEPTH {depth}: the program memory holds 1 to {words} words", nullptr)
MESSAGE(MSG_READ_MIF_NO_END, SEVERITY_ERROR, nullptr,
        "the CONTENT has no END", nullptr)
MESSAGE(MSG_READ_MIF_BACKWARDS, SEVERITY_ERROR, nullptr,
        "the range [{first}..{last}] runs backwards", nullptr)
MESSAGE(MSG_READ_MIF_ENTRY, SEVERITY_ERROR, nullptr,
        "{found} begins no entry", nullptr)
MESSAGE(MSG_READ_MIF_ENTRY_END, SEVERITY_ERROR, nullptr,
        "the entry does not end with ';'", nullptr)
MESSAGE(MSG_READ_MIF_RANGE_WORDS, SEVERITY_ERROR, nullptr,
        "a range takes one word", nullptr)
MESSAGE(MSG_READ_MIF_NO_WORD, SEVERITY_ERROR, nullptr,
        "the entry has no word", nullptr)
// readmemh (formats/readmemh.cpp).
MESSAGE(MSG_READ_MEMH_COMMENT, SEVERITY_ERROR, nullptr,
        "the comment '/*' is not closed", nullptr)
MESSAGE(MSG_READ_MEMH_SLASH, SEVERITY_ERROR, nullptr,
        "'/' begins no comment", nullptr)
MESSAGE(MSG_READ_MEMH_UNDEFINED, SEVERITY_ERROR, nullptr,
        "the digit {digit} leaves a word undefined", nullptr)
MESSAGE(MSG_READ_MEMH_NO_ADDRESS, SEVERITY_ERROR, nullptr,
        "'@' without an address", nullptr)
MESSAGE(MSG_READ_MEMH_ADDRESS, SEVERITY_ERROR, nullptr,
        "the address @{address} lies past the {words} words of the program memory", nullptr)
MESSAGE(MSG_READ_MEMH_WIDE, SEVERITY_ERROR, nullptr,
        "the word {word} is wider than 16 bits", nullptr)

// ------------------------------------------------ trouble: "orvexasm: TEXT" on standard error
MESSAGE(MSG_CANNOT, SEVERITY_TROUBLE,
        "cannot {action} {file}: {reason}", "cannot {action} '{file}': {reason}", nullptr)
MESSAGE(MSG_CANNOT_READ_AGAIN, SEVERITY_TROUBLE,
        "cannot read {file} again: {reason}", "cannot read '{file}': {reason}", nullptr)
MESSAGE(MSG_NAME_CUT, SEVERITY_TROUBLE,
        "the typed name is longer than {limit} characters and was cut", nullptr, nullptr)
MESSAGE(MSG_INPUT_ENDED, SEVERITY_TROUBLE,
        "standard input ended before a source file was opened", nullptr, nullptr)
MESSAGE(MSG_WRITE_ERROR, SEVERITY_TROUBLE, nullptr,  // of --help and --version
        "write error: {reason}", nullptr)
// The command line's files of a run (command_line.cpp, run.cpp).
MESSAGE(MSG_AMBIGUOUS_SOURCE, SEVERITY_TROUBLE, nullptr,
        "cannot open '{file}': both '{file}' and '{other}' exist; name the one to assemble", nullptr)
MESSAGE(MSG_SAME_FILE, SEVERITY_TROUBLE, nullptr,
        "'{file}' ({role}) and '{other}' ({role}) are one file; nothing is written", nullptr)
MESSAGE(MSG_MAKE_NAME, SEVERITY_TROUBLE, nullptr,
        "'{file}' cannot stand in a Make rule: {reason}; nothing is written", nullptr)
MESSAGE(MSG_TOO_MANY_RUN_NAMES, SEVERITY_TROUBLE, nullptr,
        "too many files for one run: at most {count} names (the FILEs and the files each writes) "
        "are checked; give fewer FILEs at a time", nullptr)
MESSAGE(MSG_NOT_WRITTEN, SEVERITY_TROUBLE, nullptr,
        "{files} not written: the files of a source are written all together or not at all", nullptr)
MESSAGE(MSG_ALREADY_REPLACED, SEVERITY_TROUBLE, nullptr,
        "{files} already replaced", nullptr)

// ------------------------------------------------ usage: then MSG_TRY_HELP
MESSAGE(MSG_UNKNOWN_FORMAT, SEVERITY_TROUBLE, nullptr,
        "unknown format in the list ({formats}): {list}",
        nullptr)
MESSAGE(MSG_BAD_INSTANCE, SEVERITY_TROUBLE, nullptr,
        "not an instance name a UCF or XDC file can carry: {name}", nullptr)
MESSAGE(MSG_BAD_MODULE, SEVERITY_TROUBLE, nullptr,
        "not a name that both a Verilog module and a VHDL entity can carry (a letter, then letters, "
        "digits and single underscores; no reserved word): {name}", nullptr)
MESSAGE(MSG_UNKNOWN_WARNING_OPTION, SEVERITY_TROUBLE, nullptr,
        "unknown warning option: -W{option}", nullptr)
MESSAGE(MSG_BAD_OPTION_VALUE, SEVERITY_TROUBLE, nullptr,  // --color, --diagnostics-format
        "invalid argument '{value}' for '{option}' (valid: {values})", nullptr)
MESSAGE(MSG_MISSING_ARGUMENT, SEVERITY_TROUBLE, nullptr,
        "missing argument of option {option}", nullptr)
MESSAGE(MSG_UNKNOWN_OPTION, SEVERITY_TROUBLE, nullptr,
        "unknown option {option}", nullptr)
MESSAGE(MSG_NO_SOURCE, SEVERITY_TROUBLE, nullptr,
        "no source file given", nullptr)
MESSAGE(MSG_OUTPUT_ONE_FILE, SEVERITY_TROUBLE, nullptr,
        "-o/--output takes one source file only", nullptr)
MESSAGE(MSG_LISTING_ONE_FILE, SEVERITY_TROUBLE, nullptr,
        "-l/--listing takes one source file only", nullptr)
MESSAGE(MSG_DISASSEMBLE_OPTIONS, SEVERITY_TROUBLE, nullptr,
        "-d/--disassemble takes -o and --instance, not -f, -l, --module, --pc-filter or --pc-width", nullptr)
MESSAGE(MSG_PC_FILTER_ONE_FILE, SEVERITY_TROUBLE, nullptr,
        "--pc-filter=FILE takes one source file only", nullptr)
MESSAGE(MSG_DECODE_ALONE, SEVERITY_TROUBLE, nullptr,
        "--decode reads words on standard input and takes no file and no other option", nullptr)
MESSAGE(MSG_BAD_PC_WIDTH, SEVERITY_TROUBLE, nullptr,
        "not a width of the program counter in bits (1 to 16): {value}", nullptr)
MESSAGE(MSG_DASH_NOT_A_FILE, SEVERITY_TROUBLE, nullptr,
        "'-' (standard input or output) cannot be a file here", nullptr)
MESSAGE(MSG_EMPTY_SOURCE_NAME, SEVERITY_TROUBLE, nullptr,
        "a source file's name is empty", nullptr)
MESSAGE(MSG_EMPTY_OUTPUT_NAME, SEVERITY_TROUBLE, nullptr,
        "the name of {option} is empty", nullptr)
MESSAGE(MSG_OUTPUT_IS_FOLDER, SEVERITY_TROUBLE, nullptr,
        "{option} names a folder, not a file: {name}", nullptr)
MESSAGE(MSG_TOO_MANY_INCLUDE_FOLDERS, SEVERITY_TROUBLE, nullptr,
        "too many -I folders: at most {count}", nullptr)
MESSAGE(MSG_DEPS_ONE_FILE, SEVERITY_TROUBLE, nullptr,
        "--deps-file takes one source file only", nullptr)
MESSAGE(MSG_DEPS_NOT_CREATED, SEVERITY_TROUBLE, nullptr, nullptr, nullptr)
MESSAGE(MSG_PC_FILTER_NOT_CREATED, SEVERITY_TROUBLE, nullptr, nullptr, nullptr)
MESSAGE(MSG_NO_DERIVED_NAME, SEVERITY_TROUBLE, nullptr,
        "no name for {what} is made from '{file}', a device or a descriptor: give {option}", nullptr)
MESSAGE(MSG_TOO_MANY_DEFINITIONS, SEVERITY_TROUBLE, nullptr,
        "too many -D definitions: at most {count}", nullptr)
MESSAGE(MSG_ARGUMENT_FILES_OVERFLOW, SEVERITY_TROUBLE, nullptr,
        "too many {what}: at most {count}", nullptr)
MESSAGE(MSG_BAD_DEFINITION, SEVERITY_TROUBLE, nullptr,
        "not NAME or NAME=VALUE with a name that an EQU could define and a literal, signed if need be: -D {definition}", nullptr)
MESSAGE(MSG_UNKNOWN_SYMBOL_FORMAT, SEVERITY_TROUBLE, nullptr,
        "unknown symbol file format in the list ({formats}): {list}", nullptr)
MESSAGE(MSG_BAD_SYMBOL_PREFIX, SEVERITY_TROUBLE, nullptr,
        "not a prefix every symbol file can carry (a letter, then at most {count} letters, digits and "
        "single underscores): {prefix}", nullptr)
MESSAGE(MSG_SYMBOL_OPTION_ALONE, SEVERITY_TROUBLE, nullptr,
        "{option} needs --symbols", nullptr)
MESSAGE(MSG_SYMBOLS_FILE_ONE_FORMAT, SEVERITY_TROUBLE, nullptr,
        "--symbols-file names the file of one format: give --symbols one format", nullptr)
MESSAGE(MSG_SYMBOLS_FILE_ONE_FILE, SEVERITY_TROUBLE, nullptr,
        "--symbols-file takes one source file only", nullptr)
MESSAGE(MSG_DISASSEMBLE_SYMBOLS, SEVERITY_TROUBLE, nullptr,
        "-d/--disassemble writes no symbol files: {option}", nullptr)
MESSAGE(MSG_TRY_HELP, SEVERITY_NOTE, nullptr,
        "Try 'orvexasm --help' for more information.", nullptr)

// clang-format on
