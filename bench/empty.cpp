// The baseline of the memory benchmark: a C++ program that does nothing,
// built with the same compiler, flags and libraries as the assembler.
int main() { return 0; }
