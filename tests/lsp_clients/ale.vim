" The language server under Vim's ALE (3.3), headless: a main file and a file
" it includes are opened, the included file changes in its buffer without
" being written, and ALE's lists get new diagnostics for both. run.sh starts
" it: vim -N -u NONE -i NONE -n -es -S ale.vim, with ALE's folder in $ALE_DIR.
let s:binary = $ORVEXASM
let s:dir = $TEST_DIR
let s:main = s:dir . '/main.asm'
let s:inc = s:dir . '/inc.asm'
let s:out = s:dir . '/result'

function! s:Fail(message) abort
  call writefile(['ale: ' . a:message], s:out)
  cquit 1
endfunction

call writefile(['.EXTENDED', '.INCLUDE "inc.asm"', "\tLDL R1, 5", "\tJMP done"], s:main)
call writefile(['done: NOP'], s:inc)

execute 'set runtimepath^=' . fnameescape($ALE_DIR)
set hidden
filetype on
let g:ale_linters = {'orvex': ['orvexasm']}
let g:ale_lint_delay = 10
runtime plugin/ale.vim
call ale#linter#Define('orvex', {
\   'name': 'orvexasm',
\   'lsp': 'stdio',
\   'executable': s:binary,
\   'command': '%e --lsp',
\   'project_root': s:dir,
\})
autocmd BufRead,BufNewFile *.asm set filetype=orvex

" The rows (0-based, as the protocol's) and texts of ALE's list for a file.
function! s:Rows(path) abort
  let l:buffer = bufnr(a:path)
  return map(copy(ale#engine#GetLoclist(l:buffer)), '[v:val.lnum - 1, v:val.text]')
endfunction

" Sleeping lets Vim read the server's output and run its callbacks.
function! s:Wait(milliseconds, condition) abort
  let l:left = a:milliseconds
  while l:left > 0 && !eval(a:condition)
    sleep 20m
    let l:left -= 20
  endwhile
  return eval(a:condition)
endfunction

execute 'edit ' . fnameescape(s:main)
call ale#Queue(0)
execute 'edit ' . fnameescape(s:inc)
let s:incBuffer = bufnr('%')
call ale#Queue(0)
if !s:Wait(10000, 'has_key(g:ale_buffer_info, bufnr(s:main)) && has_key(g:ale_buffer_info, s:incBuffer) && !ale#engine#IsCheckingBuffer(bufnr(s:main)) && !ale#engine#IsCheckingBuffer(s:incBuffer)')
  call s:Fail('no diagnostics after the files opened')
endif
call s:Wait(300, '0')
if !empty(s:Rows(s:main)) || !empty(s:Rows(s:inc))
  call s:Fail('diagnostics for sound files: ' . string([s:Rows(s:main), s:Rows(s:inc)]))
endif

call setbufline(s:incBuffer, 1, ['gone: NOP', "\tLDL R1, 300"])
call ale#Queue(0)
if !s:Wait(10000, '!empty(s:Rows(s:main)) && !empty(s:Rows(s:inc))')
  call s:Fail('no diagnostics after the change: ' . string([s:Rows(s:main), s:Rows(s:inc)]))
endif
call s:Wait(300, '0')
let s:incList = s:Rows(s:inc)
let s:mainList = s:Rows(s:main)
if len(s:incList) != 1 || s:incList[0][0] != 1
  call s:Fail('the included file: ' . string(s:incList))
endif
if len(s:mainList) != 1 || s:mainList[0][0] != 3
  call s:Fail('the main file: ' . string(s:mainList))
endif
if readfile(s:inc) != ['done: NOP']
  call s:Fail('the included file was written')
endif

call writefile(['ale: both files got the unsaved change''s diagnostics: ' . string([s:mainList, s:incList])], s:out)
qall!
