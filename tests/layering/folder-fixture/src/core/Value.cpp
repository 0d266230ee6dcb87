// A core source of the fixture; never compiled.
