#pragma once
// ZarNLLib2 and its second build ZarNLLib are one set of sources compiled
// twice: the target ZarNLLib defines ZARNLLIB_OLDER_BUILD, which puts the
// classes into the namespace ZarNLLib and makes `kEdition` the older
// edition. Every difference between the two builds asks `kEdition`. The
// definition is private to the target: C++ code outside binds the second
// build late, by its ProgIDs ("ZarNLLib.NameList").

#if defined(ZARNLLIB_OLDER_BUILD)
#define ZARNLLIB_NAMESPACE ZarNLLib
#else
#define ZARNLLIB_NAMESPACE ZarNLLib2
#endif

namespace ZARNLLIB_NAMESPACE {

enum class Edition {
    Newer,  // ZarNLLib2
    Older,  // ZarNLLib
};

#if defined(ZARNLLIB_OLDER_BUILD)
inline constexpr Edition kEdition = Edition::Older;
inline constexpr const char* kLibraryName = "ZarNLLib";
#else
inline constexpr Edition kEdition = Edition::Newer;
inline constexpr const char* kLibraryName = "ZarNLLib2";
#endif

}  // namespace ZARNLLIB_NAMESPACE
