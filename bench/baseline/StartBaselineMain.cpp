// Does nothing, linked with the libraries the command line links: what starting
// those costs, for bench-start to hold the program's own start-up against.
int main() {
    return 0;
}
