"""One table per window: every control's skin key, rectangle and look.

The same entries write the skin files and draw the pictures, so a control is
always drawn exactly where the program places it. A rectangle (x, y, w, h) is
in client pixels; the program shows the control's picture from the block
whose top-left pixel is (x - 1, y - 1), and the drawing code honours that.

Control kinds:
  key      a key cap with its legend printed on the pictures
  button   a plain button face; the program writes its caption over it
  icon     a button face with a drawn symbol (`art` names the symbol)
  tab      a page tab; the program writes its caption
  led      an indicator light (`art` is its symbol)
  place    a control the program draws itself (lists, labels, pictures):
           only its position comes from the skin file
  label    text the program writes on the window's background: only its
           position comes from the skin file, nothing is drawn
The `x` field tells what the fourth picture (main_disable.jpg and the like)
shows for that control: the selected, disabled or pressed look, because the
program uses that picture in a different role for different controls.
"""

from keyboard import FN_KEY, KEYS, skin_key


class Control:
    def __init__(self, key, rect, kind, art="", x="selected", page=None, sets=None):
        self.key = key
        self.rect = rect
        self.kind = kind
        self.art = art
        self.x = x
        self.page = page      # composite dialog: page the control belongs to
        self.sets = sets or []  # composite dialog: picture sets it takes


# ---------------------------------------------------------------- main window
UNIT = 40
KEYS_X, KEYS_Y = 96, 100
MAIN_SIZE = (1040, 552)


def _key_rect(col, row, w, h):
    x = KEYS_X + round(col * UNIT) + 2
    y = KEYS_Y + round(row * UNIT) + 2
    return (x, y, round(w * UNIT) - 4, round(h * UNIT) - 4)


def _main_controls():
    c = []
    for code, col, row, w, h, legend in KEYS:
        c.append(Control(skin_key(code), _key_rect(col, row, w, h), "key", legend))
    col, row, w, h, legend = FN_KEY
    c.append(Control("KEY_FN", _key_rect(col, row, w, h), "key", legend))
    for i in range(9):
        c.append(Control("FUNC_G%d" % (i + 1), (24, KEYS_Y + 2 + i * 29, 52, 25), "key", "G%d" % (i + 1)))
    # top bar
    c += [
        Control("HOLBRY_LINK", (20, 14, 150, 44), "icon", "logo", x="pressed"),
        Control("HOLBRY_VER", (176, 38, 96, 18), "place"),
        Control("FUNC_PROFILE1", (290, 20, 84, 32), "button"),
        Control("FUNC_PROFILE2", (380, 20, 84, 32), "button"),
        Control("FUNC_PROFILE3", (470, 20, 84, 32), "button"),
        Control("FUNC_PROFILES", (566, 14, 170, 44), "button", x="normal"),
        Control("FUNC_SWITCH", (742, 22, 28, 28), "icon", "switch"),
        Control("FACEBOOK_LINK", (792, 22, 28, 28), "icon", "globe", x="pressed"),
        Control("TWITTER_LINK", (826, 22, 28, 28), "icon", "chat", x="pressed"),
        Control("CONTROL_HELP", (876, 22, 28, 28), "icon", "help", x="normal"),
        Control("CONTROL_MENU", (910, 22, 28, 28), "icon", "menu", x="normal"),
        Control("CONTROL_MINIMIZE", (950, 22, 28, 28), "icon", "minimize", x="normal"),
        Control("CONTROL_CLOSE", (984, 22, 28, 28), "icon", "close", x="normal"),
    ]
    # flip strip above F1..F4 and the lock indicators above the keypad
    c += [
        Control("FLIP_1", (178, 80, 20, 16), "icon", "flip"),
        Control("FLIP_0", (202, 84, 110, 8), "led", "bar"),
        Control("FLIP_2", (316, 80, 20, 16), "icon", "flip"),
        Control("LEFT_ARROW", (158, 81, 16, 14), "place"),
        Control("RIGHT_ARROW", (340, 81, 16, 14), "place"),
        Control("LOCK_NUM", (860, 104, 32, 30), "led", "1"),
        Control("LOCK_CAPS", (900, 104, 32, 30), "led", "A"),
        Control("LOCK_SCROLL", (940, 104, 32, 30), "led", "\u21f3"),
        Control("LOCK_AB", (980, 104, 32, 30), "led", "AB"),
    ]
    # bottom bar: report rate, macro, defaults, progress, OK, Cancel, Apply
    # The label takes the longest of its translations ("Taxa de resposta").
    c.append(Control("CONTROL_UsbStatic", (18, 503, 114, 22), "place"))
    for i, rate in enumerate(("1000", "500", "250", "125")):
        c.append(Control("FUNC_REPORT%d" % (i + 1), (134 + i * 62, 498, 58, 30), "icon", "rate:" + rate))
    c += [
        Control("FUNC_MACRO", (390, 498, 100, 30), "button", x="normal"),
        Control("FUNC_DEFAULT", (496, 498, 100, 30), "button"),
        Control("CONTROL_JDTStatic", (610, 505, 120, 16), "place"),
        Control("CONTROL_OK", (744, 498, 86, 30), "button", x="normal"),
        Control("CONTROL_CANCEL", (836, 498, 86, 30), "button", x="normal"),
        Control("CONTROL2_APPLY", (928, 498, 90, 30), "button", x="disabled"),
    ]
    c += _lighting_panel_controls()
    return c


# The lighting panel sits in the band between the keyboard and the bottom bar.
PANEL_BAND = (14, 380, 1012, 106)
SLIDER_SIZE = (150, 24)
DIRECTION_SIZE = (32, 24)
TOOL_SIZE = (32, 24)
SET_PICTURE_SIZE = (32, 24)
LAMP_SIZE = (44, 44)
PROGRESS_SIZE = (120, 16)
SWATCH_SIZE = (24, 24)


def _lighting_panel_controls():
    p = [
        ("CONTROL_DengStaPic", (26, 392, 44, 44)),
        ("CONTROL_DengStatic", (78, 392, 170, 20)),
        ("CONTROL_XGcombox", (78, 414, 176, 130)),
        ("CONTROL_LightStatic", (272, 392, 150, 20)),
        ("CONTROL_LightSlider", (272, 414, 150, 24)),
        ("CONTROL_SpeedStatic", (440, 392, 150, 20)),
        ("CONTROL_SpeedSlider", (440, 414, 150, 24)),
        ("CONTROL_BLFXStatic", (608, 392, 84, 20)),
        ("CONTROL_BLFXLStaPic", (608, 414, 32, 24)),
        ("CONTROL_BLFXRStaPic", (646, 414, 32, 24)),
        ("CONTROL_BLFXStatic2", (608, 392, 84, 20)),
        ("CONTROL_BLFXLStaPic2", (608, 414, 32, 24)),
        ("CONTROL_BLFXRStaPic2", (646, 414, 32, 24)),
        ("CONTROL_BLFXStatic3", (608, 392, 84, 20)),
        ("CONTROL_BLFXLStaPic3", (608, 414, 32, 24)),
        ("CONTROL_BLFXRStaPic3", (646, 414, 32, 24)),
        ("CONTROL_USERgjStatic", (700, 392, 84, 20)),
        ("CONTROL_USERgjStaPic1", (700, 414, 32, 24)),
        ("CONTROL_USERgjStaPic2", (738, 414, 32, 24)),
        ("CONTROL_umCombo", (792, 414, 120, 130)),
        ("CONTROL_HXsjsStaPic", (700, 448, 32, 24)),
        # The longest caption ("Preencher conjunto") keeps clear of the panel's edge.
        ("CONTROL_HXsjsStatic", (736, 450, 106, 20)),
        ("CONTROL_LEDsjsStaPic", (848, 448, 32, 24)),
        ("CONTROL_LEDsjsStatic", (884, 450, 124, 20)),
    ]
    # Controls the panel keeps hidden still get a sensible place of their own.
    hidden = ["CONTROL_FYYSStatic", "CONTROL_FYYSButton", "CONTROL_FYSJSStaPic",
              "CONTROL_FYSJSStatic", "CONTROL_FYCFStatic", "CONTROL_FYdjcfStatic",
              "CONTROL_FYggcfStatc", "CONTROL_FYdjcfStaPic", "CONTROL_FYggcfStaPic",
              "CONTROL_HXysStatic", "CONTROL_HXysButton", "CONTROL_JTysStatic",
              "CONTROL_JTysButton", "CONTROL_USERysStatic", "CONTROL_USERysButton",
              "CONTROL_USERjsStatic", "CONTROL_USERjsButton", "CONTROL_TSysStatic",
              "CONTROL_TSysButton", "CONTROL_TSsjsStatic", "CONTROL_TSsjsStaPic",
              "CONTROL_CDysStatic", "CONTROL_CDysButton", "CONTROL_CDsjsStatic",
              "CONTROL_CDsjsStaPic"]
    for i, key in enumerate(hidden):
        p.append((key, (930 + (i % 3) * 28, 392 + (i // 3) * 6, 24, 20)))
    for i, key in enumerate(("CONTROL_HONGPIC", "CONTROL_HUANGPIC", "CONTROL_LVPIC", "CONTROL_LANPIC")):
        p.append((key, (930 + i * 4, 416, 24, 24)))
    return [Control(k, r, "place") for k, r in p]


# Arrow indicators: one sheet, four glyphs; only the origin's x and y count.
ARROW_SIZE = (16, 14)
ARROW_SHEET = [("UP_ARROW_LEFT1", 0, "up"), ("DOWN_ARROW_LEFT1", 1, "down"),
               ("UP_ARROW_RIGHT1", 2, "up"), ("DOWN_ARROW_RIGHT1", 3, "down")]


def arrow_origin(index):
    return (1 + index * 20, 1)


MAIN_LINKS = {
    "Link": "https://tavrel.example.org/",
    "Facebook_Link": "https://tavrel.example.org/community",
    "Twitter_Link": "https://tavrel.example.org/news",
}

MAIN = _main_controls()

# -------------------------------------------------------- composite dialog
COMPOSITE_SIZE = (760, 520)
PAGE_AREA = (16, 100, 728, 352)   # the page picture ("CONTROL_MASK")
# picture sets of the composite dialog: file stem -> page backdrop it shows
COMPOSITE_SETS = {"key": "key", "macro": "macro", "macro2": "macro", "media": "media", "function": "function"}


def _composite_controls():
    tabs = ["CONTROL_KEY", "CONTROL_MACRO", "CONTROL_MEDIA", "CONTROL_FUNCTION"]
    c = [
        Control("CONTROL_TITLE", (18, 16, 34, 34), "icon", "title", sets=["key", "macro2"]),
        Control("KEY_SETTING", (62, 22, 560, 24), "place"),
    ]
    for i, key in enumerate(tabs):
        sets = ["key"] if key == "CONTROL_MACRO" else ["key", "macro2"]
        c.append(Control(key, (16 + i * 150, 62, 146, 34), "tab", sets=sets))
    c += [
        Control("CONTROL_MASK", PAGE_AREA, "page", sets=["key", "macro", "media", "function"]),
        Control("CONTROL_CLEAR", (16, 468, 40, 34), "icon", "eraser", sets=["key", "macro2"]),
        Control("CONTROL_OSK", (62, 468, 40, 34), "icon", "keyboard", sets=["key"]),
        Control("CONTROL_OK", (518, 468, 110, 34), "button", sets=["key"]),
        Control("CONTROL_CANCEL", (634, 468, 110, 34), "button", sets=["key"]),
        # key page
        Control("TISHI_SINGLE_STATIC", (32, 114, 696, 40), "place", page="key"),
        Control("FUNC_KEY_INPUT", (230, 176, 300, 44), "place", page="key"),
        Control("FUNC_KEY_RADIO_KB", (230, 250, 16, 16), "place", page="key"),
        Control("FUNC_KEY_RADIO_KB_STATIC", (254, 247, 276, 22), "place", page="key"),
        Control("FUNC_KEY_RADIO_MOU", (230, 282, 16, 16), "place", page="key"),
        Control("FUNC_KEY_RADIO_MOU_STATIC", (254, 279, 276, 22), "place", page="key"),
        # multimedia and function pages
        Control("MEDIA_SETTING_TISHI", (32, 114, 696, 40), "place", page="media"),
        Control("FUNC_MEDIA_SELECT", (230, 176, 300, 240), "place", page="media"),
        Control("FUNCTION_KEY_SETTING_TISHI", (32, 114, 696, 40), "place", page="function"),
        Control("FUNC_FUNCTION_SELECT", (230, 176, 300, 240), "place", page="function"),
        # macro page
        Control("MARCO_NAME_SETTING", (32, 112, 200, 20), "place", page="macro"),
        Control("FUNC_MACRO_LIST", (32, 134, 330, 200), "place", page="macro"),
        Control("FUNC_MACRO_ADD", (370, 132, 34, 28), "icon", "plus", page="macro", sets=["macro"]),
        Control("FUNC_MACRO_DELETE", (410, 132, 34, 28), "icon", "trash", page="macro", sets=["macro"]),
        Control("FUNC_MACRO_LIST2", (32, 170, 536, 206), "place", page="macro"),
        Control("FUNC_MACRO_CAPACITY", (32, 382, 536, 20), "place", page="macro"),
        Control("FUNC_MACRO_CYCLES_PROMPT", (32, 414, 120, 22), "place", page="macro"),
        Control("FUNC_MACRO_CYCLES", (156, 412, 60, 24), "place", page="macro"),
        Control("FUNC_MACRO_RECORD_DELAY", (240, 416, 16, 16), "place", page="macro"),
        Control("FUNC_MACRO_RECORD_DELAY2", (262, 414, 300, 22), "place", page="macro"),
    ]
    moves = [("FUNC_MACRO_UP_TOP", "top"), ("FUNC_MACRO_UP", "up"), ("FUNC_MACRO_DOWN", "down"),
             ("FUNC_MACRO_DOWN_BOTTOM", "bottom"), ("FUNC_MACRO_DELETE2", "minus"),
             ("FUNC_MACRO_CLEAR", "trash")]
    for i, (key, art) in enumerate(moves):
        c.append(Control(key, (584, 170 + i * 36, 144, 30), "icon", "side:" + art, page="macro", sets=["macro"]))
    c.append(Control("FUNC_MACRO_RECORD", (584, 400, 144, 34), "button", page="macro", sets=["macro"]))
    return c


COMPOSITE = _composite_controls()

# ---------------------------------------------------------- profile dialog
PROFILE_SIZE = (480, 340)


def _profile_controls():
    return [
        Control("PROFILE_TITLE", (60, 18, 380, 30), "label"),
        Control("PROGRAM_LIST", (20, 64, 440, 200), "place"),
        # The pressed picture is the disabled one too; only Apply is ever disabled.
        Control("FUNC_ADD", (20, 280, 40, 36), "icon", "newfile", x="down"),
        Control("FUNC_LOAD", (66, 280, 40, 36), "icon", "folder", x="down"),
        Control("FUNC_DELETE", (112, 280, 40, 36), "icon", "trash", x="down"),
        Control("CONTROL_OK", (284, 280, 54, 36), "icon", "check", x="down"),
        Control("CONTROL_CANCEL", (344, 280, 54, 36), "icon", "close", x="down"),
        Control("CONTROL2_APPLY", (404, 280, 56, 36), "icon", "apply", x="disabled"),
    ]


PROFILE = _profile_controls()
