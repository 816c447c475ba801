#pragma once

// The views of the kelvo catalogue that the selectors list, each a major
// and a minor view.
namespace kelvo::repository {

struct SelectorViews {
    const char* major;
    const char* minor;
};
inline constexpr SelectorViews kSystemViews{"vwKelvoSystemMajor", "vwKelvoSystemMinor"};
inline constexpr SelectorViews kReportGroupViews{"tblKelvoReportGroupMajor", "tblKelvoReportGroupMinor"};
inline constexpr SelectorViews kFormTypeViews{"vwKelvoFormTypeMajor", "vwKelvoFormTypeMinor"};
inline constexpr SelectorViews kTableViews{"vwKelvoTableMajor", "vwKelvoTableMinor"};
inline constexpr SelectorViews kCaptionViews{"vwKelvoLangCaptionsMajor", "vwKelvoLangCaptionsMinor"};

} // namespace kelvo::repository
