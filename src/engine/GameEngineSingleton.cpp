// The singleton is header-only; this file keeps the library target non-empty.
