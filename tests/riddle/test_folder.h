// A fresh folder per test under the system's temporary folder, removed at the
// end, and the names of the files in it.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

class TestFolder {
public:
    TestFolder()
    {
        const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("dentoplex-") + test->test_suite_name() + "-" + test->name();
        for (char &c : name)
            if (c == '/')
                c = '-';
        // The process's number too: two test runs on one machine (two
        // clones, or one beside a rehearsal) share the temporary folder.
#ifdef _WIN32
        name += "-" + std::to_string(GetCurrentProcessId());
#else
        name += "-" + std::to_string(getpid());
#endif
        root = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    ~TestFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    // Joined as bytes, so that Windows-1252 names reach the C runtime as they are.
    std::string path(const std::string &name) const
    {
#ifdef _WIN32
        return root.string() + "\\" + name;
#else
        return root.string() + "/" + name;
#endif
    }
    // Names as the program's ANSI calls see them (std::filesystem would
    // give UTF-8 on Windows).
    std::set<std::string> names() const
    {
        std::set<std::string> found;
#ifdef _WIN32
        WIN32_FIND_DATAA item;
        HANDLE search = FindFirstFileA(path("*").c_str(), &item);
        if (search == INVALID_HANDLE_VALUE)
            return found;
        do {
            std::string name = item.cFileName;
            if (name != "." && name != "..")
                found.insert(name);
        } while (FindNextFileA(search, &item));
        FindClose(search);
#else
        for (const auto &item : std::filesystem::directory_iterator(root))
            found.insert(item.path().filename().string());
#endif
        return found;
    }

    std::filesystem::path root;
};
