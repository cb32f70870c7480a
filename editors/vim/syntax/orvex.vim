" Vim syntax file
" Language:   ORVEX assembly, as orvexasm 1.1.0 assembles it
" Maintainer: orvexasm maintainers <maintainers@orvexasm.invalid>
" Made by make_editor_files from the assembler's instruction table: do not
" edit, make it anew (docs/editors.md says how).
"
" Nothing here claims *.asm files, which other assemblers use too. Turn it on
" with the modeline "; vim: ft=orvex" in a source, or for every *.asm file
" with "autocmd BufRead,BufNewFile *.asm set filetype=orvex" in your vimrc.

if exists('b:current_syntax')
  finish
endif
let s:cpo_save = &cpo
set cpo&vim

" Mnemonics, directives and registers are upper case, and case matters.
syntax case match
" A name is letters, digits and "_" (the extended language's); "." is no
" part of one.
syntax iskeyword 48-57,65-90,95,97-122

syntax keyword orvexMnemonic LDL LDH LOAD LDA CALL JMP JL JT JNL JF JZ JNZ JC
syntax keyword orvexMnemonic JAGE JBLE JNC JALT JBGT RET RL RNL RZ RNZ RC RAGE
syntax keyword orvexMnemonic RBLE RNC RALT RBGT LOOP LL LNL LZ LNZ LC LAGE
syntax keyword orvexMnemonic LBLE LNC LALT LBGT MARK REP UMUL UMLN UMAC UMSB
syntax keyword orvexMnemonic MUL MULN MAC MSUB FDIV IDIV TST CLL STL CLC STC
syntax keyword orvexMnemonic CMP CMPC CPI CPZ OUT IN WR RD XCHG ADZ NEG ADD
syntax keyword orvexMnemonic SUB ADC SBC ADI SUI INC DEC MOV CNEG CADD CSUB
syntax keyword orvexMnemonic NOT AND OR NOP XOR CLR MASK RST SET INV MLLS MHLS
syntax keyword orvexMnemonic SXL SXH INS4 INS8 IN12 ROR4 SWAP ROL4 REV SHR SHL
syntax keyword orvexMnemonic ROR ROL RRC RLC LSR LSL ASR LPL LPH LQ LR
syntax keyword orvexDirective EQU REG DS ORG PRAM DW
syntax keyword orvexRegister R0 R1 R2 R3 R4 R5 R6 R7 R8 R9 R10 R11 R12 R13 R14
syntax keyword orvexRegister R15
" The extended language's directives, in any case.
syntax match orvexDirective "\c\.\%(EXTENDED\|INCLUDE\|IFDEF\|IFNDEF\|IF\|ELSEIF\|ELSE\|ENDIF\|ERROR\|WARNING\|MACRO\|ENDM\)\>"
" The name that .MACRO defines; calls are not told from other words.
syntax match orvexDirective "\c\.MACRO\>" nextgroup=orvexMacro skipwhite
syntax match orvexMacro "[A-Za-z_][A-Za-z0-9_]*" contained
" A macro body's parameter references, \name and \@ (none in strings,
" character literals and comments, which are matched from their first
" character on).
syntax match orvexParameter "\\\%([A-Za-z_][A-Za-z0-9_]*\|@\)"
" The extended language's operators and parentheses; a sign before a number
" is the number's, which is matched after them.
syntax match orvexOperator "[-+*/%~!<>=&|^()]"
" Its functions, in any case, where "(" follows.
syntax match orvexFunction "\%([A-Za-z0-9_]\)\@1<!\c\<\%(LOW\|HIGH\|DEFINED\)\ze[\x01-\x20]*("

" Decimal with an optional sign, $ hexadecimal, # binary; a sign or a prefix
" alone reads as 0. The extended language's 41h, 0x41 and 0b101, and its
" character literals.
syntax match orvexNumber "\%([A-Za-z0-9_]\)\@1<!\%([0-9][0-9A-Fa-f]*[hH]\|0[xX][0-9A-Fa-f]\+\|0[bB][01]\+\|[+-][0-9]*\|[0-9]\+\|\$[0-9A-Fa-f]*\|#[01]*\)"
syntax match orvexCharacter "'\%([^'\\]\|\\[nrt0\\'\"]\|\\x[0-9A-Fa-f]\{2}\)'"
" A string of DW.
syntax match orvexString +"\%([^"\\]\|\\.\)*"+
" A name and its colon, with any blanks between them. A mnemonic or register
" before a colon stays a keyword: keywords come before matches.
syntax match orvexLabel "\%([A-Za-z0-9_]\)\@1<!@\=[A-Za-z_][A-Za-z0-9_]*\ze[\x01-\x20]*:"
" A local label where it is used.
syntax match orvexLocal "@[A-Za-z_][A-Za-z0-9_]*"
syntax match orvexComment ";.*$" contains=@Spell

highlight default link orvexMnemonic Statement
highlight default link orvexDirective PreProc
highlight default link orvexRegister Identifier
highlight default link orvexNumber Number
highlight default link orvexCharacter Character
highlight default link orvexString String
highlight default link orvexOperator Operator
highlight default link orvexFunction Function
highlight default link orvexLabel Label
highlight default link orvexLocal Label
highlight default link orvexMacro Macro
highlight default link orvexParameter Special
highlight default link orvexComment Comment

let b:current_syntax = 'orvex'
let &cpo = s:cpo_save
unlet s:cpo_save
