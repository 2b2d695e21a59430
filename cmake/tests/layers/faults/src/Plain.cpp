// A source of no use, which defines nothing another library could clash with.
[[maybe_unused]] static int plain() { return 0; }
