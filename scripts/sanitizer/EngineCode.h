#pragma once

// Linked into the test programs of a sanitized build only.
namespace Sanitizer {

// Whether `address` is in the web engine's own machine code. The engine is
// looked for once, on the first call: a program that uses it links it, so it
// is loaded before any code runs. Allocates nothing, so an allocation
// function can ask it.
bool isEngineCode(const void *address);

} // namespace Sanitizer
