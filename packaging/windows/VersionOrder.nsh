; CompareVersions, the order of two of the game's version numbers, for its installer.
;
; A version is numbers separated by dots, compared number by number as numbers: 1.0.10 is newer
; than 1.0.9, and a number that is missing counts as 0, so 1.0 and 1.0.0 are the same version.

; What is still to compare of each version, and the number TakeNumber has just taken off one.
Var VersionLeft
Var VersionRight
Var VersionNumber

; TakeNumber: the version on the stack loses its first number and the dot after it, and
; VersionNumber becomes that number (0 when the version is empty). Leading zeros are dropped
; first: the installer's arithmetic would read 010 as an octal number.
Function TakeNumber
  Exch $R0
  Push $R1
  Push $R2
  StrCpy $R1 0
  find_dot:
    StrCpy $R2 $R0 1 $R1
    StrCmp $R2 "" found_dot
    StrCmp $R2 "." found_dot
    IntOp $R1 $R1 + 1
    Goto find_dot
  found_dot:
  StrCpy $VersionNumber $R0 $R1
  IntOp $R1 $R1 + 1
  StrCpy $R0 $R0 "" $R1
  drop_zero:
    StrCpy $R2 $VersionNumber 1
    StrCmp $R2 "0" 0 zeros_dropped
    StrCpy $VersionNumber $VersionNumber "" 1
    Goto drop_zero
  zeros_dropped:
  IntOp $VersionNumber $VersionNumber + 0
  Pop $R2
  Pop $R1
  Exch $R0
FunctionEnd

; CompareVersions: takes two versions from the stack, the one pushed first on the left, and
; leaves 1 there when the left one is newer, -1 when it is older, 0 when they are the same.
Function CompareVersions
  Pop $VersionRight
  Pop $VersionLeft
  Push $R0
  next_number:
    StrCmp "$VersionLeft$VersionRight" "" same
    Push $VersionLeft
    Call TakeNumber
    Pop $VersionLeft
    StrCpy $R0 $VersionNumber
    Push $VersionRight
    Call TakeNumber
    Pop $VersionRight
    IntCmp $R0 $VersionNumber next_number older newer
  same:
    StrCpy $R0 0
    Goto compared
  older:
    StrCpy $R0 -1
    Goto compared
  newer:
    StrCpy $R0 1
  compared:
  Exch $R0
FunctionEnd
