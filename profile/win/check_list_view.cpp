/*
 * Wraps a list-view control as a report list with a check box in each row. Setup must run first,
 * because it stores the handle that every other method works on. The other methods insert, delete
 * and check rows by index. CheckChangeOf is static and reads only the notification, so the dialog
 * can tell a check-box change apart from the other item changes the control reports.
 */
#include "profile/win/check_list_view.h"

#include <commctrl.h>

namespace tavrel {
namespace {

// In a list view with check boxes, state image 1 is the empty box and state image 2 the checked
// one; the masked item state is compared against these two values.
constexpr UINT kUnchecked = INDEXTOSTATEIMAGEMASK(1);
constexpr UINT kChecked = INDEXTOSTATEIMAGEMASK(2);

}  // namespace

void CheckListView::Setup(HWND list, const std::vector<int>& columnWidths) {
  list_ = list;
  for (size_t i = 0; i < columnWidths.size(); ++i) {
    LVCOLUMNW column{};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_SUBITEM;
    column.fmt = LVCFMT_LEFT;
    column.cx = columnWidths[i];
    column.iSubItem = static_cast<int>(i);
    ListView_InsertColumn(list_, static_cast<int>(i), &column);
  }
  ListView_SetExtendedListViewStyle(
      list_, ListView_GetExtendedListViewStyle(list_) | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES);
  if (HWND header = ListView_GetHeader(list_)) {
    // Clearing HDS_BUTTONS makes the column headers plain labels, so clicking them does nothing.
    SetWindowLongPtrW(header, GWL_STYLE, GetWindowLongPtrW(header, GWL_STYLE) & ~HDS_BUTTONS);
  }
}

void CheckListView::SetColours(COLORREF text, COLORREF background) {
  ListView_SetBkColor(list_, background);
  ListView_SetTextBkColor(list_, background);
  ListView_SetTextColor(list_, text);
}

void CheckListView::SetColumnText(int column, const std::wstring& text) {
  LVCOLUMNW info{};
  info.mask = LVCF_TEXT;
  info.pszText = const_cast<wchar_t*>(text.c_str());
  ListView_SetColumn(list_, column, &info);
}

void CheckListView::InsertRow(int row, const std::vector<std::wstring>& texts) {
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.iItem = row;
  // An empty text list still inserts a row, with an empty first column.
  item.pszText = const_cast<wchar_t*>(texts.empty() ? L"" : texts[0].c_str());
  // The control reports the index it actually gave the item, and the subitem texts are set on that
  // index rather than the one asked for.
  row = ListView_InsertItem(list_, &item);
  for (size_t column = 1; column < texts.size(); ++column) {
    ListView_SetItemText(list_, row, static_cast<int>(column), const_cast<wchar_t*>(texts[column].c_str()));
  }
}

void CheckListView::DeleteRow(int row) { ListView_DeleteItem(list_, row); }

int CheckListView::SelectedRow() const { return ListView_GetNextItem(list_, -1, LVNI_SELECTED); }

void CheckListView::SetChecked(int row, bool checked) {
  ListView_SetItemState(list_, row, checked ? kChecked : kUnchecked, LVIS_STATEIMAGEMASK);
}

std::optional<CheckListView::CheckChange> CheckListView::CheckChangeOf(const NMHDR& notification) {
  if (notification.code != LVN_ITEMCHANGED) return std::nullopt;
  const auto& change = reinterpret_cast<const NMLISTVIEW&>(notification);
  // An iItem below zero refers to no single row, and changes without LVIF_STATE touch no check
  // box, so neither can be a check change.
  if (change.iItem < 0 || !(change.uChanged & LVIF_STATE)) return std::nullopt;
  const UINT before = change.uOldState & LVIS_STATEIMAGEMASK;
  const UINT after = change.uNewState & LVIS_STATEIMAGEMASK;
  // Selecting or focusing a row also sends LVN_ITEMCHANGED with LVIF_STATE. In that case only
  // LVIS_SELECTED or LVIS_FOCUSED differ, the state-image bits stay equal, and nullopt is
  // returned.
  if (before == after) return std::nullopt;
  // Any state image other than the checked one, including none, counts as unchecked.
  return CheckChange{change.iItem, after == kChecked};
}

}  // namespace tavrel
