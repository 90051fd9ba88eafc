"""The asset checker's checks, one module per kind of file."""
