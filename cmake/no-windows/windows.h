#error "Windows header in the portable core: keep Win32 code in the Windows-only targets"
