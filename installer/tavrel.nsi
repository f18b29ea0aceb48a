; The Windows installer: the program folder under Program Files, a Start-menu
; shortcut, an optional start with Windows, the simulated keyboard as a
; component of its own, and an uninstaller in the system's list of programs.
; installer/CMakeLists.txt builds it and defines VERSION, PRODUCT, PUBLISHER,
; STAGE (the program folder to ship), ICON and OUTFILE.
;
; Command line: /S silent, /NoSimulator leaves the simulated keyboard out,
; /D=folder (last) picks the folder.

Target amd64-unicode
SetCompressor /SOLID lzma
; The folder goes under Program Files and the entry in the machine's list.
RequestExecutionLevel admin
ManifestDPIAware true

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include Sections.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tavrel"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
; The product's name in Portuguese, as the program's own Portuguese texts give it.
!define PRODUCT_PT "Central do Teclado Tavrel"
; The Start-menu shortcut bears the product's name in the installer's language;
; the other language's name is taken away, should an earlier install have left it.
!define SHORTCUT "$SMPROGRAMS\$(ProductName).lnk"
!macro DeleteShortcuts
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete "$SMPROGRAMS\${PRODUCT_PT}.lnk"
!macroend
; The program's single-instance mutex: there while a copy runs.
!define INSTANCE_MUTEX "PD42M07B_LK118"

Var WasRunning

Name "$(ProductName)"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Tavrel"
; An upgrade goes where the earlier version went.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "$(ProductName) ${VERSION}"

; Ends a running copy through the program's own "/Kill" and waits until its
; executable is free to be replaced or deleted. $WasRunning tells whether a
; copy was running.
!macro EndRunningCopy
  StrCpy $WasRunning 0
  System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${INSTANCE_MUTEX}") p .R2'
  ${If} $R2 P<> 0
    StrCpy $WasRunning 1
    System::Call 'kernel32::CloseHandle(p R2)'
  ${EndIf}
  ${If} ${FileExists} "$INSTDIR\Tavrel.exe"
    ExecWait '"$INSTDIR\Tavrel.exe" /Kill'
    StrCpy $R1 0
    ${Do}
      ClearErrors
      FileOpen $R0 "$INSTDIR\Tavrel.exe" a
      ${IfNot} ${Errors}
        FileClose $R0
        ${Break}
      ${EndIf}
      IntOp $R1 $R1 + 1
      ${If} $R1 >= 50
        ${Break}
      ${EndIf}
      Sleep 100
    ${Loop}
  ${EndIf}
!macroend

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\Tavrel.exe"
!insertmacro MUI_PAGE_FINISH

!define MUI_UNCONFIRMPAGE_TEXT_TOP "$(KeepsUserFiles)"
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The installer speaks the system's language when it is one of these.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "PortugueseBR"

LangString ProductName ${LANG_ENGLISH} "${PRODUCT}"
LangString ProductName ${LANG_PORTUGUESEBR} "${PRODUCT_PT}"
LangString DescProgram ${LANG_ENGLISH} "The program with its skins, language files and manual."
LangString DescProgram ${LANG_PORTUGUESEBR} "O programa com suas aparências, arquivos de idioma e manual."
LangString NameSimulator ${LANG_ENGLISH} "Simulated keyboard"
LangString NameSimulator ${LANG_PORTUGUESEBR} "Teclado simulado"
LangString DescSimulator ${LANG_ENGLISH} "Simulated keyboard: try the program without a keyboard. Leave it out to use the keyboard's own service library."
LangString DescSimulator ${LANG_PORTUGUESEBR} "Teclado simulado: experimente o programa sem o teclado. Deixe-o de fora para usar a biblioteca de serviço do próprio teclado."
LangString NameAutostart ${LANG_ENGLISH} "Start with Windows"
LangString NameAutostart ${LANG_PORTUGUESEBR} "Iniciar com o Windows"
LangString DescAutostart ${LANG_ENGLISH} "Starts the program in the notification area when you log in."
LangString DescAutostart ${LANG_PORTUGUESEBR} "Inicia o programa na área de notificação quando você entra no Windows."
LangString KeepsUserFiles ${LANG_ENGLISH} "${PRODUCT} will be removed from the folder below. Your profile files and settings are kept: they stay in %LOCALAPPDATA%\RW2270_LK118 and in the registry. Click Uninstall to continue."
LangString KeepsUserFiles ${LANG_PORTUGUESEBR} "A ${PRODUCT_PT} será removida da pasta abaixo. Seus arquivos de perfil e suas configurações são mantidos: ficam em %LOCALAPPDATA%\RW2270_LK118 e no registro. Clique em Desinstalar para continuar."

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${PRODUCT} Setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "Copyright (C) The Tavrel developers"

Section "$(ProductName)" SecProgram
  SectionIn RO
  ; The outermost folder of the path that does not exist yet: the installer
  ; makes it, so the uninstaller takes it away again once it is empty. An
  ; upgrade keeps what the first installation wrote.
  StrCpy $R3 ""
  StrCpy $R4 "$INSTDIR"
  ${DoWhile} $R4 != ""
    ${If} ${FileExists} "$R4\*.*"
      ${Break}
    ${EndIf}
    StrCpy $R3 $R4
    ${GetParent} "$R4" $R4
  ${Loop}
  ${If} $R3 != ""
    WriteRegStr HKLM "${UNINSTALL_KEY}" "CreatedFolder" "$R3"
  ${EndIf}
  SetOutPath "$INSTDIR"
  !insertmacro EndRunningCopy
  File "${STAGE}/Tavrel.exe"
  File "${STAGE}/Lang*.ini"
  File /r "${STAGE}/Skins"
  File /r "${STAGE}/Help"
  File /r "${STAGE}/Help0416"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  !insertmacro DeleteShortcuts
  CreateShortcut "${SHORTCUT}" "$INSTDIR\Tavrel.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "$(ProductName)"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Tavrel.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "$(NameSimulator)" SecSimulator
  SetOutPath "$INSTDIR"
  File "${STAGE}/Corvex.dll"
  File "${STAGE}/tavrel-keyboard.exe"
SectionEnd

Section "$(NameAutostart)" SecAutostart
  WriteRegStr HKCU "${RUN_KEY}" "Tavrel" '"$INSTDIR\Tavrel.exe" /Start'
SectionEnd

; Over an earlier installation, a start with Windows left out now is taken
; away. A Corvex.dll already there stays when the simulated keyboard is left
; out: it may be the keyboard's own service library, put there by the user.
Section "-Finish"
  ${IfNot} ${SectionIsSelected} ${SecAutostart}
    DeleteRegValue HKCU "${RUN_KEY}" "Tavrel"
  ${EndIf}
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
  ; A silent upgrade ended the running copy: it starts again as at logon,
  ; hidden in the notification area. (Shown, the finish page offers to start it.)
  ${If} ${Silent}
  ${AndIf} $WasRunning == 1
    Exec '"$INSTDIR\Tavrel.exe" /Start'
  ${EndIf}
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecProgram} $(DescProgram)
  !insertmacro MUI_DESCRIPTION_TEXT ${SecSimulator} $(DescSimulator)
  !insertmacro MUI_DESCRIPTION_TEXT ${SecAutostart} $(DescAutostart)
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Function .onInit
  ; The shortcut is every user's, like the program folder.
  SetShellVarContext all
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/NoSimulator" $R1
  ${IfNot} ${Errors}
    !insertmacro UnselectSection ${SecSimulator}
  ${EndIf}
FunctionEnd

; Takes away what the installer put in place; the user's profile folder and
; settings are not the installer's and stay.
Section "Uninstall"
  !insertmacro EndRunningCopy
  !insertmacro DeleteShortcuts
  DeleteRegValue HKCU "${RUN_KEY}" "Tavrel"
  ReadRegStr $R3 HKLM "${UNINSTALL_KEY}" "CreatedFolder"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  Delete "$INSTDIR\Corvex.dll"
  Delete "$INSTDIR\tavrel-keyboard.exe"
  ; The simulated keyboard's memory, and a copy of it a crash left half written.
  Delete "$INSTDIR\keyboard-state.bin*"
  Delete "$INSTDIR\Tavrel.exe"
  Delete "$INSTDIR\Lang*.ini"
  RMDir /r "$INSTDIR\Skins"
  RMDir /r "$INSTDIR\Help"
  RMDir /r "$INSTDIR\Help0416"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  ; The folders above it that the installer made, each once it is empty, up to
  ; the outermost one (when it does hold the program folder).
  StrLen $R5 $R3
  StrCpy $R6 "$INSTDIR" $R5
  ${If} $R3 != ""
  ${AndIf} $R6 == $R3
    StrCpy $R4 "$INSTDIR"
    ${DoWhile} $R4 != $R3
      ${GetParent} "$R4" $R4
      ${If} $R4 == ""
        ${Break}
      ${EndIf}
      RMDir "$R4"
    ${Loop}
  ${EndIf}
SectionEnd

Function un.onInit
  SetShellVarContext all
FunctionEnd
