#pragma once
// A folder's module header (<Folder>Module.h) lists its bindings files once, as
// GLYPH_<FOLDER>_BINDING_FILES(X) with one X(File) per <File>Bindings.cpp; these two turn that list
// into the declarations of the files' Bind<File>Classes() functions and into the calls of Bind<Folder>().
#define GLYPH_DECLARE_BINDING_FILE(file) void Bind##file##Classes();
#define GLYPH_CALL_BINDING_FILE(file) Bind##file##Classes();
