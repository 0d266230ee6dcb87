// A core test of the fixture; never compiled.
