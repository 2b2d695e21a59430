/*
 * Gives C++ code and late-bound callers one set of numbers for the options, types and states that
 * this layer's methods take and return. The constants are plain int32_t, like those arguments, so
 * the compiler does not notice a value taken from the wrong group. Some groups are bit flags to
 * combine with \| and test with &, others are codes to compare whole. A value must not change,
 * since callers may pass the bare number.
 */
#pragma once
// The numbers of the ADO enumerations, as callers pass and read them.
#include <cstdint>

namespace ado {

// CursorLocationEnum
constexpr int32_t adUseServer = 2;
// Has to be asked for: a new Connection starts with 2, adUseServer.
constexpr int32_t adUseClient = 3;

// CursorTypeEnum
constexpr int32_t adOpenUnspecified = -1;
// Zero is a real choice here. A cursor type left out is -1, so a test for zero does not find it.
constexpr int32_t adOpenForwardOnly = 0;
constexpr int32_t adOpenKeyset = 1;
constexpr int32_t adOpenDynamic = 2;
constexpr int32_t adOpenStatic = 3;

// LockTypeEnum
constexpr int32_t adLockUnspecified = -1;
constexpr int32_t adLockReadOnly = 1;
constexpr int32_t adLockPessimistic = 2;
constexpr int32_t adLockOptimistic = 3;
constexpr int32_t adLockBatchOptimistic = 4;

// CommandTypeEnum and ExecuteOptionEnum (combined in Options arguments)
constexpr int32_t adCmdUnspecified = -1;
// Command kinds and execute options each have a bit of their own, in decimal or hex (256 is
// 0x100), so adCmdText \| adExecuteNoRecords gives 0x81. Rule out -1 before testing bits: it has
// all of them set.
constexpr int32_t adCmdText = 1;
constexpr int32_t adCmdTable = 2;
constexpr int32_t adCmdStoredProc = 4;
constexpr int32_t adCmdUnknown = 8;
constexpr int32_t adCmdFile = 256;
constexpr int32_t adCmdTableDirect = 512;
constexpr int32_t adAsyncExecute = 0x10;
constexpr int32_t adAsyncFetch = 0x20;
constexpr int32_t adAsyncFetchNonBlocking = 0x40;
constexpr int32_t adExecuteNoRecords = 0x80;

// ObjectStateEnum
constexpr int32_t adStateClosed = 0;
// Bits, so open and fetching together is 9. Closed is 0 and can only be found by comparing.
constexpr int32_t adStateOpen = 1;
constexpr int32_t adStateConnecting = 2;
constexpr int32_t adStateExecuting = 4;
constexpr int32_t adStateFetching = 8;

// DataTypeEnum
constexpr int32_t adEmpty = 0;
// Codes, not flags: adInteger (3) contains the bit of adSmallInt (2), so compare types whole.
constexpr int32_t adSmallInt = 2;
constexpr int32_t adInteger = 3;
constexpr int32_t adSingle = 4;
constexpr int32_t adDouble = 5;
constexpr int32_t adCurrency = 6;
constexpr int32_t adDate = 7;
constexpr int32_t adBSTR = 8;
constexpr int32_t adIDispatch = 9;
constexpr int32_t adError = 10;
constexpr int32_t adBoolean = 11;
constexpr int32_t adVariant = 12;
constexpr int32_t adIUnknown = 13;
constexpr int32_t adDecimal = 14;
constexpr int32_t adTinyInt = 16;
constexpr int32_t adUnsignedTinyInt = 17;
constexpr int32_t adUnsignedSmallInt = 18;
constexpr int32_t adUnsignedInt = 19;
constexpr int32_t adBigInt = 20;
constexpr int32_t adUnsignedBigInt = 21;
constexpr int32_t adFileTime = 64;
constexpr int32_t adGUID = 72;
constexpr int32_t adBinary = 128;
constexpr int32_t adChar = 129;
constexpr int32_t adWChar = 130;
constexpr int32_t adNumeric = 131;
constexpr int32_t adUserDefined = 132;
constexpr int32_t adDBDate = 133;
constexpr int32_t adDBTime = 134;
constexpr int32_t adDBTimeStamp = 135;
constexpr int32_t adChapter = 136;
constexpr int32_t adVarNumeric = 139;
constexpr int32_t adVarChar = 200;
constexpr int32_t adLongVarChar = 201;
constexpr int32_t adVarWChar = 202;
constexpr int32_t adLongVarWChar = 203;
constexpr int32_t adVarBinary = 204;
constexpr int32_t adLongVarBinary = 205;

// FieldAttributeEnum
constexpr int32_t adFldUnspecified = -1;
// Flags that add up, such as 0x24 for updatable and nullable. The -1 above would pass a test for
// any of them.
constexpr int32_t adFldMayDefer = 0x2;
constexpr int32_t adFldUpdatable = 0x4;
constexpr int32_t adFldUnknownUpdatable = 0x8;
constexpr int32_t adFldFixed = 0x10;
constexpr int32_t adFldIsNullable = 0x20;
constexpr int32_t adFldMayBeNull = 0x40;
constexpr int32_t adFldLong = 0x80;
constexpr int32_t adFldRowID = 0x100;
constexpr int32_t adFldRowVersion = 0x200;
constexpr int32_t adFldKeyColumn = 0x8000;

// ParameterDirectionEnum
constexpr int32_t adParamUnknown = 0;
constexpr int32_t adParamInput = 1;
constexpr int32_t adParamOutput = 2;
// Equals adParamInput \| adParamOutput, so & adParamOutput finds 2 and 3 but not
// adParamReturnValue (4).
constexpr int32_t adParamInputOutput = 3;
constexpr int32_t adParamReturnValue = 4;

// FilterGroupEnum
constexpr int32_t adFilterNone = 0;
constexpr int32_t adFilterPendingRecords = 1;
constexpr int32_t adFilterAffectedRecords = 2;
constexpr int32_t adFilterFetchedRecords = 3;
constexpr int32_t adFilterConflictingRecords = 5;

// SearchDirectionEnum
constexpr int32_t adSearchForward = 1;
// Here -1 is a direction, not a value left out as in the groups above.
constexpr int32_t adSearchBackward = -1;

// BookmarkEnum
constexpr int32_t adBookmarkCurrent = 0;
constexpr int32_t adBookmarkFirst = 1;
constexpr int32_t adBookmarkLast = 2;

// PositionEnum
constexpr int32_t adPosUnknown = -1;
// Negative, so that these markers stay clear of real record positions, which count from 1.
constexpr int32_t adPosBOF = -2;
constexpr int32_t adPosEOF = -3;

// EditModeEnum
constexpr int32_t adEditNone = 0;
constexpr int32_t adEditInProgress = 1;
constexpr int32_t adEditAdd = 2;
constexpr int32_t adEditDelete = 4;

// RecordStatusEnum (the flags used here)
constexpr int32_t adRecOK = 0;
constexpr int32_t adRecNew = 0x1;
constexpr int32_t adRecModified = 0x2;
constexpr int32_t adRecDeleted = 0x4;
// Not the same as adRecOK: comparing a status with 0 misses a row marked 8.
constexpr int32_t adRecUnmodified = 0x8;

// AffectEnum
constexpr int32_t adAffectCurrent = 1;
constexpr int32_t adAffectGroup = 2;
constexpr int32_t adAffectAll = 3;
constexpr int32_t adAffectAllChapters = 4;

// GetRowsOptionEnum, StringFormatEnum
constexpr int32_t adGetRowsRest = -1;
constexpr int32_t adClipString = 2;

// PersistFormatEnum
constexpr int32_t adPersistADTG = 0;
constexpr int32_t adPersistXML = 1;

// CursorOptionEnum (Supports)
constexpr int32_t adHoldRecords = 0x100;
constexpr int32_t adMovePrevious = 0x200;
// Shares the bit 0x1000000 with adDelete and adUpdate, so adUpdate & adAddNew is not zero. Test
// that (options & adAddNew) == adAddNew.
constexpr int32_t adAddNew = 0x1000400;
constexpr int32_t adDelete = 0x1000800;
constexpr int32_t adUpdate = 0x1008000;
constexpr int32_t adBookmark = 0x2000;
constexpr int32_t adApproxPosition = 0x4000;
constexpr int32_t adUpdateBatch = 0x10000;
constexpr int32_t adResync = 0x20000;
constexpr int32_t adNotify = 0x40000;
constexpr int32_t adFind = 0x80000;
constexpr int32_t adSeek = 0x400000;
constexpr int32_t adIndex = 0x800000;

// StreamTypeEnum, StreamReadEnum, StreamWriteEnum, SaveOptionsEnum, LineSeparatorEnum
constexpr int32_t adTypeBinary = 1;
constexpr int32_t adTypeText = 2;
// Negative, so that one argument can carry either this or a count of characters.
constexpr int32_t adReadAll = -1;
constexpr int32_t adReadLine = -2;
constexpr int32_t adWriteChar = 0;
constexpr int32_t adWriteLine = 1;
constexpr int32_t adSaveCreateNotExist = 1;
constexpr int32_t adSaveCreateOverWrite = 2;
constexpr int32_t adCR = 13;
constexpr int32_t adLF = 10;
// A marker, not a character code like 13 and 10, because the pair is two characters.
constexpr int32_t adCRLF = -1;

// IsolationLevelEnum (reported only)
constexpr int32_t adXactReadCommitted = 0x1000;

// ConnectModeEnum: what a connection may do (Connection.Mode, or "Mode=" in
// the connection string).
constexpr int32_t adModeUnknown = 0;
constexpr int32_t adModeRead = 1;
constexpr int32_t adModeWrite = 2;
// Equals adModeRead \| adModeWrite, so read-only is found with ==, not with &.
constexpr int32_t adModeReadWrite = 3;

}  // namespace ado
