// The one file of the libraries that compile the shared precompiled headers
// (cmake/Precompiled.cmake); the header comes in through the compiler's options.
