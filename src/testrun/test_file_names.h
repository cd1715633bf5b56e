#pragma once

namespace gt {

// The working files of the one test slot, the lists and the logs, all in installDir. Only the
// layouts in this folder and the operations that move whole files use these names.
inline constexpr const char* setupFileName = "m1.stp";
inline constexpr const char* setupSummaryFileName = "m1.set";
inline constexpr const char* fullRecordFileName = "m1.ful";
inline constexpr const char* runFileName = "m1.run";
inline constexpr const char* oneFileName = "m1.one";
inline constexpr const char* soundRecordFileName = "m1.sd";
// Written when the archiving of a test begins and removed when it ends: a start-up that finds it
// finishes that archiving.
inline constexpr const char* archiveNoteFileName = "m1.arc";
inline constexpr const char* locationListFileName = "stp_location.inp";
inline constexpr const char* netStoreFileName = "net_store_location.inp";
inline constexpr const char* rampLogFileName = "st.inp";
inline constexpr const char* torqueLogFileName = "test1.inp";

}  // namespace gt
