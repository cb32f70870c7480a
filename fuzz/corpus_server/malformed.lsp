Content-Length: 252

{"jsonrpc": "2.0", "id": 1, "method": "initialize", "params": {"capabilities": {"general": {"positionEncodings": ["utf-8"]}, "textDocument": {"publishDiagnostics": {"relatedInformation": true}}}, "initializationOptions": {"arguments": ["--extended"]}}}Content-Length: 11

{"jsonrpc":Content-Length: 5

[1,2]Content-Length: 8

"\ud83d"Content-Length: 49

{"jsonrpc": "2.0", "id": 2, "method": "shutdown"}