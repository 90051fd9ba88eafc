"""Procedural art, sound, music and font makers for Pelmora's data/ files."""
