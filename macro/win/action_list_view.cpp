#include "macro/win/action_list_view.h"

#include "model/key_names.h"
#include "model/text_format.h"
#include "shell/win/language_tables.h"
#include "shell/win/win32_text.h"

namespace tavrel {
namespace {

constexpr int kColumnWidth = 170;

}  // namespace

const wchar_t* const kDirectionTexts[2] = {L"\u2193", L"  \u2191"};

void ActionListView::Attach(HWND list, HWND cellEdit, HWND cellList, HFONT font) {
  list_ = list;
  cellEdit_ = cellEdit;
  cellList_ = cellList;
  editing_ = {-1, -1};
  CControl::Attach(list_);
  SetParent(cellEdit_, list_);
  SetParent(cellList_, list_);
  for (HWND window : {list_, cellEdit_, cellList_}) SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  ListView_SetExtendedListViewStyle(list_, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
  for (int column = 0; column < 3; ++column) {
    LVCOLUMNW c{};
    c.mask = LVCF_WIDTH | LVCF_FMT | LVCF_TEXT;
    c.fmt = LVCFMT_LEFT;
    c.cx = kColumnWidth;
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
  SendMessageW(list_, LVM_SETITEMCOUNT, rows_.Rows().size(), LVSICF_NOSCROLL);
  LVITEMW none{};
  none.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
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
  for (int row = -1; (row = static_cast<int>(SendMessageW(list_, LVM_GETNEXTITEM, row, LVNI_SELECTED))) >= 0;) {
    rows.push_back(row);
  }
  return rows;
}

int ActionListView::FocusedRow() const {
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
        text_ = TextOf(row, info.item.iSubItem);
        info.item.pszText = const_cast<wchar_t*>(text_.c_str());
      }
      result = 0;
      return true;
    }
    case NM_CUSTOMDRAW: {
      // The key and direction columns are grey, as text the user does not type.
      auto& draw = reinterpret_cast<NMLVCUSTOMDRAW&>(const_cast<NMHDR&>(header));
      if (draw.nmcd.dwDrawStage == CDDS_PREPAINT || draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
        result = draw.nmcd.dwDrawStage == CDDS_PREPAINT ? CDRF_NOTIFYITEMDRAW : CDRF_NOTIFYSUBITEMDRAW;
        return true;
      }
      if (draw.nmcd.dwDrawStage == (CDDS_ITEMPREPAINT | CDDS_SUBITEM)) {
        draw.clrText = draw.iSubItem == kWaitColumn ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_GRAYTEXT);
        result = CDRF_DODEFAULT;
        return true;
      }
      result = CDRF_DODEFAULT;
      return true;
    }
    case LVN_ITEMCHANGED:
    case LVN_ODSTATECHANGED:
      selectionChanged = true;
      result = 0;
      return true;
    case NM_DBLCLK: {
      const auto& activate = reinterpret_cast<const NMITEMACTIVATE&>(header);
      LVHITTESTINFO hit{};
      hit.pt = activate.ptAction;
      SendMessageW(list_, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
      if (hit.iItem >= 0) toEdit = {hit.iItem, hit.iSubItem};
      result = 0;
      return true;
    }
    case LVN_KEYDOWN: {
      const auto& key = reinterpret_cast<const NMLVKEYDOWN&>(header);
      if (key.wVKey == VK_F2 && FocusedRow() >= 0) toEdit = {FocusedRow(), kWaitColumn};
      result = 0;
      return true;
    }
    default: return false;
  }
}

RECT ActionListView::CellRect(const Cell& cell) const {
  RECT area{};
  area.top = cell.column;
  area.left = LVIR_BOUNDS;
  SendMessageW(list_, LVM_GETSUBITEMRECT, cell.row, reinterpret_cast<LPARAM>(&area));
  // The first column's rectangle is the whole row's.
  if (cell.column == 0) area.right = area.left + static_cast<int>(SendMessageW(list_, LVM_GETCOLUMNWIDTH, 0, 0));
  return area;
}

LRESULT ActionListView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && (reinterpret_cast<HWND>(lParam) == cellEdit_ || reinterpret_cast<HWND>(lParam) == cellList_)) {
    return SendMessageW(GetParent(list_), WM_COMMAND, wParam, lParam);
  }
  return CControl::WindowProc(message, wParam, lParam);
}

void ActionListView::Place(HWND editor, const Cell& cell, int extraHeight) {
  const RECT area = CellRect(cell);
  SetWindowPos(editor, HWND_TOP, area.left, area.top, area.right - area.left, area.bottom - area.top + extraHeight,
               SWP_SHOWWINDOW);
  editing_ = cell;
  SetFocus(editor);
}

void ActionListView::EditWait(const Cell& cell) {
  // The field takes digits alone: the wait stands there ungrouped.
  SetWindowTextW(cellEdit_, std::to_wstring(rows_.Rows()[cell.row].delayMs).c_str());
  Place(cellEdit_, cell, 0);
  SendMessageW(cellEdit_, EM_SETSEL, 0, -1);
}

void ActionListView::EditChoice(const Cell& cell, const std::vector<std::wstring>& choices, int preset,
                                int visibleRows) {
  SendMessageW(cellList_, CB_RESETCONTENT, 0, 0);
  for (const std::wstring& choice : choices) SendMessageW(cellList_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choice.c_str()));
  SendMessageW(cellList_, CB_SETCURSEL, preset, 0);
  const int rowHeight = static_cast<int>(SendMessageW(cellList_, CB_GETITEMHEIGHT, 0, 0));
  Place(cellList_, cell, rowHeight * visibleRows);
  SendMessageW(cellList_, CB_SHOWDROPDOWN, TRUE, 0);
}

std::wstring ActionListView::TypedWait() const {
  wchar_t text[16] = {};
  GetWindowTextW(cellEdit_, text, 16);
  return text;
}

int ActionListView::ChosenPosition() const {
  return static_cast<int>(SendMessageW(cellList_, CB_GETCURSEL, 0, 0));
}

void ActionListView::EndEdit() {
  if (!Editing()) return;
  editing_ = {-1, -1};
  const bool hadFocus = GetFocus() == cellEdit_ || GetFocus() == cellList_ || GetParent(GetFocus()) == cellList_;
  ShowWindow(cellEdit_, SW_HIDE);
  ShowWindow(cellList_, SW_HIDE);
  if (hadFocus) SetFocus(list_);
}

}  // namespace tavrel
