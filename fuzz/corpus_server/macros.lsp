Content-Length: 252

{"jsonrpc": "2.0", "id": 1, "method": "initialize", "params": {"capabilities": {"general": {"positionEncodings": ["utf-8"]}, "textDocument": {"publishDiagnostics": {"relatedInformation": true}}}, "initializationOptions": {"arguments": ["--extended"]}}}Content-Length: 253

{"jsonrpc": "2.0", "method": "textDocument/didOpen", "params": {"textDocument": {"uri": "file:///nonexistent-orvexasm-fuzz/main.asm", "languageId": "orvexasm", "version": 1, "text": ".EXTENDED\n.MACRO M a\n\tLDL \\a, 1\n.ENDM\n\tM R1\n\tM 300\n\tM\n"}}}Content-Length: 272

{"jsonrpc": "2.0", "method": "textDocument/didChange", "params": {"textDocument": {"uri": "file:///nonexistent-orvexasm-fuzz/main.asm", "version": 2}, "contentChanges": [{"range": {"start": {"line": 4, "character": 3}, "end": {"line": 4, "character": 5}}, "text": "Q9"}]}}Content-Length: 49

{"jsonrpc": "2.0", "id": 2, "method": "shutdown"}