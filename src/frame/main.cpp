// Program entry; the start-up and shutdown sequence lives in frame/.
int main() { return 0; }
