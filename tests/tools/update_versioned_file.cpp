// A program that only carries a version resource (a patch fixture).
int main() { return 0; }
