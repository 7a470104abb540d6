/* The floor for a dukemap process (bench/run): a C program that only starts
   and exits. */
int main(void) { return 0; }
