#include "isa/line_head.h"

#include "isa/names.h"
#include "isa/tokenizer.h"

LineHead readLineHead(const char* text, int length) {
    LineHead head{};
    head.start = pastBlanks(text, 0, length);
    int word = nameEnd(text, head.start < length && text[head.start] == '@' ? head.start + 1 : head.start, length);
    // A colon label may have blanks before its colon, as before a mnemonic.
    int colon = pastBlanks(text, word, length);
    head.operation = head.start;
    if (colon < length && text[colon] == ':') {
        head.labelEnd = colon + 1;
        head.named = word > head.start;
        head.operation = pastBlanks(text, colon + 1, length);
    }
    bool dot = head.operation < length && text[head.operation] == '.';
    head.operationEnd = nameEnd(text, dot ? head.operation + 1 : head.operation, length);
    head.next = pastBlanks(text, head.operationEnd, length);
    head.nextEnd = nameEnd(text, head.next, length);
    return head;
}
