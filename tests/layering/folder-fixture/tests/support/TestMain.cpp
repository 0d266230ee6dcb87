// The fixture test main; never compiled.
