// Defines a single function that returns zero and needs no header.
int VtPrecompiledAnchor() { return 0; }
