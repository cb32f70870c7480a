Content-Length: 252

{"jsonrpc": "2.0", "id": 1, "method": "initialize", "params": {"capabilities": {"general": {"positionEncodings": ["utf-8"]}, "textDocument": {"publishDiagnostics": {"relatedInformation": true}}}, "initializationOptions": {"arguments": ["--extended"]}}}Content-Length: 261

{"jsonrpc": "2.0", "method": "textDocument/didOpen", "params": {"textDocument": {"uri": "file:///nonexistent-orvexasm-fuzz/main.asm", "languageId": "orvexasm", "version": 1, "text": ".EXTENDED\n.INCLUDE \"inc.asm\"\nL: NOP\nL: NOP\n.IFDEF X\n\tNOP\n.ENDIF\n"}}}Content-Length: 199

{"jsonrpc": "2.0", "method": "textDocument/didOpen", "params": {"textDocument": {"uri": "file:///nonexistent-orvexasm-fuzz/inc.asm", "languageId": "orvexasm", "version": 1, "text": "\tLDL R1, 5\n"}}}Content-Length: 213

{"jsonrpc": "2.0", "method": "textDocument/didChange", "params": {"textDocument": {"uri": "file:///nonexistent-orvexasm-fuzz/inc.asm", "version": 2}, "contentChanges": [{"text": "foo: bogus\r\n\tLDL R1, 300\r"}]}}Content-Length: 389

{"jsonrpc": "2.0", "method": "textDocument/didChange", "params": {"textDocument": {"uri": "file:///nonexistent-orvexasm-fuzz/inc.asm", "version": 2}, "contentChanges": [{"range": {"start": {"line": 0, "character": 0}, "end": {"line": 0, "character": 3}}, "text": "\u00e9\ud83d\ude00"}, {"range": {"start": {"line": 9, "character": 0}, "end": {"line": 99, "character": 99}}, "text": "x"}]}}Content-Length: 49

{"jsonrpc": "2.0", "id": 2, "method": "shutdown"}Content-Length: 36

{"jsonrpc": "2.0", "method": "exit"}