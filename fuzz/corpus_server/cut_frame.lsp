Content-Length: 252

{"jsonrpc": "2.0", "id": 1, "method": "initialize", "params": {"capabilities": {"general": {"positionEncodings": ["utf-8"]}, "textDocument": {"publishDiagnostics": {"relatedInformation": true}}}, "initializationOptions": {"arguments": ["--extended"]}}}Content-Length: 50

{"jsonrpc"