#pragma once

#include <string>
#include <vector>

namespace ardok {

// The folder proposed for the installation: folder and setup name with exactly
// one separator between them, also when the folder is a root ("/", "C:\").
std::string TargetFolderFor(const std::string& folder, const std::string& setupName);

// The file path of name inside folder, with one separator between them.
std::string PathInFolder(const std::string& folder, const std::string& name);

// The folder part and the file name part of a full path.
std::string FolderOf(const std::string& path);
std::string FileNameOf(const std::string& path);

// The files setup copies, in the order they are copied; the program file last.
// On Windows the program's console form (the same name, ending in .com) comes
// just before it; a file that is not there is passed over.
std::vector<std::string> SetupFileNames(const std::string& programFileName);

// The program's shared data folder relative to the program file's folder, as
// an installed package lays it out: <prefix>/bin and <prefix>/share/ardok-folimar.
std::string DataFolderFor(const std::string& programFolder);

// Where one of the program's own files (help, readme, the window's file) lies:
// beside the program file when it is there, else in the data folder, else in
// the package's library folder (<prefix>/lib/ardok-folimar); the path beside
// the program when it is in none of them.
std::string FindProgramFile(const std::string& programFolder, const std::string& fileName);

} // namespace ardok
