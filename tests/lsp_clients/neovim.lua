-- The language server under Neovim's own client (0.7 and later), headless:
-- a main file and a file it includes are opened, the included file changes
-- in its buffer without being written, and new diagnostics come for both.
-- run.sh starts it: nvim --headless -u NONE -i NONE -n -c 'luafile neovim.lua'.
local binary = os.getenv('ORVEXASM')
local dir = os.getenv('TEST_DIR')
local main = dir .. '/main.asm'
local inc = dir .. '/inc.asm'

local function write(path, text)
  local file = assert(io.open(path, 'w'))
  file:write(text)
  file:close()
end
local function fail(message)
  io.stderr:write('neovim: ' .. message .. '\n')
  vim.cmd('cquit 1')
end

write(main, '.EXTENDED\n.INCLUDE "inc.asm"\n\tLDL R1, 5\n\tJMP done\n')
write(inc, 'done: NOP\n')

local published = {}
vim.o.hidden = true
-- vim.lsp.start does not exist in 0.7: start_client does everywhere.
local client = vim.lsp.start_client({
  name = 'orvexasm',
  cmd = { binary, '--lsp' },
  root_dir = dir,
  flags = { debounce_text_changes = 10 },
  handlers = {
    ['textDocument/publishDiagnostics'] = function(_, result)
      published[vim.uri_to_fname(result.uri)] = result.diagnostics
    end,
  },
})
if not client then fail('the server did not start') end

vim.cmd('edit ' .. main)
vim.lsp.buf_attach_client(0, client)
vim.cmd('edit ' .. inc)
local incBuffer = vim.api.nvim_get_current_buf()
vim.lsp.buf_attach_client(incBuffer, client)

local function both()
  return vim.wait(10000, function() return published[main] ~= nil and published[inc] ~= nil end, 10)
end
if not both() then fail('no diagnostics after the files opened') end
vim.wait(300)  -- the second file's run publishes both again
if #published[main] ~= 0 or #published[inc] ~= 0 then fail('diagnostics for sound files') end

published = {}
vim.api.nvim_buf_set_lines(incBuffer, 0, -1, false, { 'gone: NOP', '\tLDL R1, 300' })
if not both() then fail('no diagnostics after the change') end
local incList, mainList = published[inc], published[main]
if #incList ~= 1 or incList[1].range.start.line ~= 1 then fail('the included file: ' .. vim.inspect(incList)) end
if #mainList ~= 1 or mainList[1].range.start.line ~= 3 then fail('the main file: ' .. vim.inspect(mainList)) end
local disk = assert(io.open(inc)):read('*a')
if disk ~= 'done: NOP\n' then fail('the included file was written') end

io.stdout:write('neovim: both files got the unsaved change\'s diagnostics\n')
vim.lsp.stop_client(client)
vim.cmd('qall!')
