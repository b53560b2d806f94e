// Quillora: start-up.
int main() { return 0; }
