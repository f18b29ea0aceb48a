/*
 * Shows a macro's actions in a three-column list view whose rows are read on demand from rows_,
 * and hosts the in-cell editors for them. Attach moves the edit field and the drop-down into the
 * list and creates the columns. OnNotify answers the list's text, drawing, selection and
 * activation notifications and reports which cell to edit. EditWait or EditChoice place an editor
 * over that cell, WindowProc passes its commands on, and EndEdit hides it again. Refresh pushes
 * rows_' row count and selection back into the list.
 */
#include "macro/win/action_list_view.h"

#include <algorithm>
#include <iterator>

#include "model/key_names.h"
#include "model/text_format.h"
#include "shell/win/language_tables.h"
#include "shell/win/win32_handles.h"
#include "shell/win/win32_text.h"
#include "skinui/text_contrast.h"

namespace tavrel {
namespace {

constexpr int kColumnWidth = 170;
// Small text on the list's background reads at this contrast ratio or more.
constexpr double kMinContrast = 7.0;

// A press is an arrow down at the cell's left, a release an arrow up further
// right (where the column's texts put them): a filled shape of the row's
// height, which reads at a glance in any font, unlike the arrow characters,
// which small or substituted fonts draw as specks.
void DrawDirectionArrow(HDC dc, const RECT& cell, bool release, COLORREF colour) {
  // A 20-pixel row gives height 16, head 9 and shaft 2; a press is centred 15 pixels into the
  // cell, a release 33.
  const int height = std::max(6, static_cast<int>(cell.bottom - cell.top) - 4);
  const int head = height / 2 + 1;  // half the head's width
  const int shaft = std::max(1, height / 6);
  const int centre = cell.left + 6 + head + (release ? 2 * head : 0);
  const int top = cell.top + (cell.bottom - cell.top - height) / 2, bottom = top + height;
  const int neck = release ? top + head : bottom - head;
  const int tip = release ? top : bottom;
  const int tail = release ? bottom : top;
  // The seven points trace the shaft from the tail to the neck, then the head's outer corner, its
  // tip and its other corner.
  const POINT shape[] = {{centre - shaft, tail}, {centre + shaft, tail}, {centre + shaft, neck}, {centre + head, neck},
                         {centre, tip},          {centre - head, neck},  {centre - shaft, neck}};
  const GdiObject<HBRUSH> brush(CreateSolidBrush(colour));
  const GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, colour));
  const Selection brushSelected(dc, brush.Get()), penSelected(dc, pen.Get());
  Polygon(dc, shape, static_cast<int>(std::size(shape)));
}

}  // namespace

const wchar_t* const kDirectionTexts[2] = {L"\u2193", L"  \u2191"};

void ActionListView::Attach(HWND list, HWND cellEdit, HWND cellList, HFONT font) {
  list_ = list;
  cellEdit_ = cellEdit;
  cellList_ = cellList;
  editing_ = {-1, -1};
  CControl::Attach(list_);
  // As children of the list, the editors take CellRect's list coordinates directly, and their
  // WM_COMMAND messages reach the list, where WindowProc passes them on.
  SetParent(cellEdit_, list_);
  SetParent(cellList_, list_);
  for (HWND window : {list_, cellEdit_, cellList_})
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  ListView_SetExtendedListViewStyle(list_, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
  for (int column = 0; column < 3; ++column) {
    LVCOLUMNW c{};
    c.mask = LVCF_WIDTH | LVCF_FMT | LVCF_TEXT;
    c.fmt = LVCFMT_LEFT;
    c.cx = kColumnWidth;
    // Headings stay empty until SetHeadings gives them text.
    c.pszText = const_cast<wchar_t*>(L"");
    SendMessageW(list_, LVM_INSERTCOLUMNW, column, reinterpret_cast<LPARAM>(&c));
  }
}

void ActionListView::SetHeadings(const std::wstring& key, const std::wstring& direction, const std::wstring& wait) {
  const std::wstring* texts[] = {&key, &direction, &wait};
  for (int column = 0; column < 3; ++column) {
    LVCOLUMNW c{};
    c.mask = LVCF_TEXT;
    c.pszText = const_cast<wchar_t*>(texts[column]->c_str());
    SendMessageW(list_, LVM_SETCOLUMNW, column, reinterpret_cast<LPARAM>(&c));
  }
}

void ActionListView::Refresh() {
  // The list holds no items of its own: it is told the row count and asks for each cell's text
  // through LVN_GETDISPINFOW. LVSICF_NOSCROLL keeps the scroll position.
  SendMessageW(list_, LVM_SETITEMCOUNT, rows_.Rows().size(), LVSICF_NOSCROLL);
  LVITEMW none{};
  none.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  // Index -1 clears the selected and focused states of every row, so only the selection held by
  // rows_ survives.
  SendMessageW(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
  if (const int row = rows_.Selected(); row >= 0) {
    LVITEMW selected{};
    selected.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    selected.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list_, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&selected));
    SendMessageW(list_, LVM_SETSELECTIONMARK, 0, row);
    SendMessageW(list_, LVM_ENSUREVISIBLE, row, FALSE);
  }
  InvalidateRect(list_, nullptr, FALSE);
}

std::vector<int> ActionListView::SelectedRows() const {
  std::vector<int> rows;
  // Each call continues after the previous row, so rows come in ascending order until the list
  // answers -1.
  for (int row = -1; (row = static_cast<int>(SendMessageW(list_, LVM_GETNEXTITEM, row, LVNI_SELECTED))) >= 0;) {
    rows.push_back(row);
  }
  return rows;
}

int ActionListView::FocusedRow() const {
  // Only a row both focused and selected counts.
  return static_cast<int>(SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED | LVNI_SELECTED));
}

std::wstring ActionListView::TextOf(int row, int column) const {
  const MacroAction& action = rows_.Rows()[row];
  switch (column) {
    case kKeyColumn: return ToWide(KeyName(LanguageTextSource(), action.keyCode));
    case kDirectionColumn: return kDirectionTexts[action.release == 1 ? 1 : 0];
    default: return ToWide(GroupedNumber(action.delayMs, GroupSeparator(LanguageTextSource())));
  }
}

bool ActionListView::OnNotify(const NMHDR& header, LRESULT& result, bool& selectionChanged, Cell& toEdit) {
  if (header.hwndFrom != list_) return false;
  switch (header.code) {
    case LVN_GETDISPINFOW: {
      auto& info = reinterpret_cast<NMLVDISPINFOW&>(const_cast<NMHDR&>(header));
      const int row = info.item.iItem;
      if ((info.item.mask & LVIF_TEXT) && row >= 0 && row < static_cast<int>(rows_.Rows().size())) {
        // The text is kept in text_ because the list reads pszText after this handler returns.
        text_ = TextOf(row, info.item.iSubItem);
        info.item.pszText = const_cast<wchar_t*>(text_.c_str());
      }
      result = 0;
      return true;
    }
    case NM_CUSTOMDRAW: result = DrawCell(reinterpret_cast<NMLVCUSTOMDRAW&>(const_cast<NMHDR&>(header))); return true;
    case LVN_ITEMCHANGED:
    case LVN_ODSTATECHANGED:
      // The caller learns only that the selection may have changed and reads it through
      // SelectedRows.
      selectionChanged = true;
      result = 0;
      return true;
    case NM_DBLCLK: {
      const auto& activate = reinterpret_cast<const NMITEMACTIVATE&>(header);
      LVHITTESTINFO hit{};
      hit.pt = activate.ptAction;
      SendMessageW(list_, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
      // A double click below the rows gives iItem -1 and edits nothing; on a row, any column is
      // offered.
      if (hit.iItem >= 0) toEdit = {hit.iItem, hit.iSubItem};
      result = 0;
      return true;
    }
    case LVN_KEYDOWN: {
      const auto& key = reinterpret_cast<const NMLVKEYDOWN&>(header);
      // F2 always edits the wait of the focused row.
      if (key.wVKey == VK_F2 && FocusedRow() >= 0) toEdit = {FocusedRow(), kWaitColumn};
      result = 0;
      return true;
    }
    default: return false;
  }
}

// The key and direction columns are grey, as text the user does not type, but
// a grey dark enough to read on the list; the direction is an arrow drawn in
// that grey, so that a press and a release tell apart at a glance.
LRESULT ActionListView::DrawCell(NMLVCUSTOMDRAW& draw) const {
  switch (draw.nmcd.dwDrawStage) {
    // Asks for item and then subitem notifications, so each cell can be coloured on its own.
    case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: return CDRF_NOTIFYSUBITEMDRAW;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
      const int row = static_cast<int>(draw.nmcd.dwItemSpec);
      const bool selected = SendMessageW(list_, LVM_GETITEMSTATE, row, LVIS_SELECTED) != 0;
      COLORREF background = static_cast<COLORREF>(SendMessageW(list_, LVM_GETBKCOLOR, 0, 0));
      if (background == CLR_NONE) background = GetSysColor(COLOR_WINDOW);
      const COLORREF text = GetSysColor(draw.iSubItem == kWaitColumn ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
      // The wait column uses the window text colour, the others grey, and either is passed through
      // ReadableOn against the list's background.
      draw.clrText = ReadableOn(text, background, kMinContrast);
      // A selected row is in the system's selection colours, as the list draws its text.
      if (selected) {
        background = GetSysColor(COLOR_HIGHLIGHT);
        draw.clrText = GetSysColor(COLOR_HIGHLIGHTTEXT);
      }
      if (draw.iSubItem == kDirectionColumn && row >= 0 && row < static_cast<int>(rows_.Rows().size())) {
        // The direction cell is painted entirely here: background filled, arrow drawn, and
        // CDRF_SKIPDEFAULT keeps the list from drawing the arrow characters over it.
        RECT cell = CellRect({row, kDirectionColumn});
        cell.right -= 1;  // the grid lines stay
        cell.bottom -= 1;
        FillRect(draw.nmcd.hdc, &cell, GdiObject<HBRUSH>(CreateSolidBrush(background)).Get());
        DrawDirectionArrow(draw.nmcd.hdc, cell, rows_.Rows()[row].release == 1, draw.clrText);
        return CDRF_SKIPDEFAULT;
      }
      return CDRF_DODEFAULT;
    }
    default: return CDRF_DODEFAULT;
  }
}

RECT ActionListView::CellRect(const Cell& cell) const {
  RECT area{};
  area.top = cell.column;
  // LVM_GETSUBITEMRECT takes the column in `top` and the kind of rectangle in `left` on input.
  area.left = LVIR_BOUNDS;
  SendMessageW(list_, LVM_GETSUBITEMRECT, cell.row, reinterpret_cast<LPARAM>(&area));
  // The first column's rectangle is the whole row's.
  if (cell.column == 0) area.right = area.left + static_cast<int>(SendMessageW(list_, LVM_GETCOLUMNWIDTH, 0, 0));
  return area;
}

LRESULT ActionListView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND &&
      (reinterpret_cast<HWND>(lParam) == cellEdit_ || reinterpret_cast<HWND>(lParam) == cellList_)) {
    // Commands of the two cell editors go on to the list's parent, since Attach made the list
    // their parent.
    return SendMessageW(GetParent(list_), WM_COMMAND, wParam, lParam);
  }
  return CControl::WindowProc(message, wParam, lParam);
}

void ActionListView::Place(HWND editor, const Cell& cell, int extraHeight) {
  const RECT area = CellRect(cell);
  // extraHeight lengthens the window below the cell; EditChoice uses it to give the drop-down room
  // for visibleRows entries.
  SetWindowPos(editor, HWND_TOP, area.left, area.top, area.right - area.left, area.bottom - area.top + extraHeight,
               SWP_SHOWWINDOW);
  editing_ = cell;
  SetFocus(editor);
}

void ActionListView::EditWait(const Cell& cell) {
  // The field takes digits alone: the wait stands there ungrouped.
  SetWindowTextW(cellEdit_, std::to_wstring(rows_.Rows()[cell.row].delayMs).c_str());
  Place(cellEdit_, cell, 0);
  // Selecting the whole text makes typing replace the old wait.
  SendMessageW(cellEdit_, EM_SETSEL, 0, -1);
}

void ActionListView::EditChoice(const Cell& cell, const std::vector<std::wstring>& choices, int preset,
                                int visibleRows) {
  SendMessageW(cellList_, CB_RESETCONTENT, 0, 0);
  for (const std::wstring& choice : choices)
    SendMessageW(cellList_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choice.c_str()));
  SendMessageW(cellList_, CB_SETCURSEL, preset, 0);
  const int rowHeight = static_cast<int>(SendMessageW(cellList_, CB_GETITEMHEIGHT, 0, 0));
  Place(cellList_, cell, rowHeight * visibleRows);
  SendMessageW(cellList_, CB_SHOWDROPDOWN, TRUE, 0);
}

std::wstring ActionListView::TypedWait() const {
  wchar_t text[16] = {};
  // Reads at most 15 characters; longer input is cut.
  GetWindowTextW(cellEdit_, text, 16);
  return text;
}

int ActionListView::ChosenPosition() const { return static_cast<int>(SendMessageW(cellList_, CB_GETCURSEL, 0, 0)); }

void ActionListView::EndEdit() {
  if (!Editing()) return;
  editing_ = {-1, -1};
  // Focus may sit in a child window of the drop-down, hence the parent test. Focus returns to the
  // list only when an editor held it, so a click elsewhere keeps its target.
  const bool hadFocus = GetFocus() == cellEdit_ || GetFocus() == cellList_ || GetParent(GetFocus()) == cellList_;
  ShowWindow(cellEdit_, SW_HIDE);
  ShowWindow(cellList_, SW_HIDE);
  if (hadFocus) SetFocus(list_);
}

}  // namespace tavrel
