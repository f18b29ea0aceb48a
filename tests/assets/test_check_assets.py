#!/usr/bin/env python3
"""The asset check's own reader and scanner: if they misread a file or miss a
key in the code, the asset check would pass where it must fail."""

import unittest

from check_assets import decode_profile_text, parse_profile, scan_source


class ProfileReading(unittest.TestCase):
    def test_reads_values_as_the_platform_reader_does(self):
        text = ('; comment\n[text]\n key_a = spaced value \nKEY_B=" leading and trailing "\n'
                'KEY_C=a=b\nKEY_D=\nKEY_A=second\n[Other]\nKEY_E=\'x\'\n')
        sections = parse_profile(text)
        self.assertEqual(sections["TEXT"], {"KEY_A": "spaced value", "KEY_B": " leading and trailing ",
                                            "KEY_C": "a=b", "KEY_D": ""})
        self.assertEqual(sections["OTHER"]["KEY_E"], "x")

    def test_decodes_by_byte_order_mark(self):
        self.assertEqual(decode_profile_text(b"\xff\xfe" + "[T]\nK=é".encode("utf-16-le")), "[T]\nK=é")
        self.assertEqual(decode_profile_text(b"\xef\xbb\xbf" + "K=é".encode("utf-8")), "K=é")
        # without a mark the reader takes the ANSI code page, not UTF-8
        self.assertEqual(decode_profile_text("K=é".encode("utf-8")), "K=Ã©")


class SourceScanning(unittest.TestCase):
    def test_finds_keys_in_tables_calls_and_wide_literals(self):
        source = r'''
            const Entry kEntries[] = {{1135, "FUNC_PROFILE1"}, {1006, u"CONTROL2_APPLY"}};
            // LoadText("COMMENTED_OUT")
            /* "ALSO_COMMENTED" */
            SetWindowTextW(h, LoadText(Pick(a, "MAIN_CAPTION")).c_str());
            label.SetText(LoadLightText("Usb"));
            PlaceSkinnedControl(c, skin, L"BUTTONINFO", L"CONTROL_UsbStatic");
            auto text = "plain words";
        '''
        keys, calls = scan_source(source)
        self.assertEqual(keys, {"FUNC_PROFILE1", "CONTROL2_APPLY", "MAIN_CAPTION", "CONTROL_UsbStatic"})
        self.assertEqual(calls["LoadText"], {"MAIN_CAPTION"})
        self.assertEqual(calls["LoadLightText"], {"Usb"})
        self.assertEqual(calls["PlaceSkinnedControl"], {"BUTTONINFO", "CONTROL_UsbStatic"})


if __name__ == "__main__":
    unittest.main()
