; The Windows installer: makensis -DVERSION=... -DSTAGE=<the release folder> -DOUTFILE=<setup.exe>
; -DICON=<brontide.ico> -DFILES_LIST=<the uninstaller's list of what to remove>
; Installs the release folder under Program Files for every user, with Start-menu entries for
; both programs and an uninstaller. The player's progress, keys, screenshots and own monsters
; and sounds live in %APPDATA%\brontide (the game puts them there when it may not write beside
; itself): the uninstaller leaves them alone.
; A 64-bit installer for the 64-bit game: it also runs where Windows' 32-bit layer is missing.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

Name "Quillfern"
Caption "Quillfern ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Quillfern"
Icon "${ICON}"
UninstallIcon "${ICON}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillfern"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Quillfern"
  SetRegView 64
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File /r "${STAGE}\*.*"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateDirectory "$SMPROGRAMS\Quillfern"
  CreateShortcut "$SMPROGRAMS\Quillfern\Quillfern.lnk" "$INSTDIR\brontide_fullscreen.exe"
  CreateShortcut "$SMPROGRAMS\Quillfern\Quillfern 1024 x 768.lnk" "$INSTDIR\brontide_1024x768.exe"
  CreateShortcut "$SMPROGRAMS\Quillfern\Uninstall Quillfern.lnk" "$INSTDIR\Uninstall.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Quillfern"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\brontide_fullscreen.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Only what the installer put there goes: a folder chosen by hand may hold other files.
Section "Uninstall"
  SetRegView 64
  SetShellVarContext all
  !include "${FILES_LIST}"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Quillfern\Quillfern.lnk"
  Delete "$SMPROGRAMS\Quillfern\Quillfern 1024 x 768.lnk"
  Delete "$SMPROGRAMS\Quillfern\Uninstall Quillfern.lnk"
  RMDir "$SMPROGRAMS\Quillfern"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
