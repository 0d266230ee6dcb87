// A desktop test of the fixture; never compiled.
