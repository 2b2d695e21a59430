#pragma once

#include <string_view>

namespace ado {

// The source an error of each class carries, as the callers' error
// handlers read it from Err.Source.
inline constexpr std::string_view kCommandSource = "ADODB.Command";
inline constexpr std::string_view kConnectionSource = "ADODB.Connection";
inline constexpr std::string_view kFieldSource = "ADODB.Field";
inline constexpr std::string_view kFieldsSource = "ADODB.Fields";
inline constexpr std::string_view kParameterSource = "ADODB.Parameter";
inline constexpr std::string_view kParametersSource = "ADODB.Parameters";
inline constexpr std::string_view kRecordsetSource = "ADODB.Recordset";
inline constexpr std::string_view kStreamSource = "ADODB.Stream";

}  // namespace ado
