// The rule-table model and its XML rows.
#include "ui/GridTable.h"
#include "ui/GridXml.h"
#include "platform/Xml.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <filesystem>
#include <sstream>

#include <unistd.h>

using namespace tx::ui;

namespace {

// The width is left at the default of GridColumn, which a later test expects to be 64.
GridColumn col(CellKind kind, const char* attr, bool hidden = false)
{
    GridColumn c;
    c.kind = kind;
    c.attribute = attr;
    c.hidden = hidden;
    return c;
}

// Enable, Name (key), a hidden Secret, a Flag check without fallback... and a
// column that the reader does not take.
GridDescription small_desc(int rows = 4)
{
    // Column numbers used throughout: 0 row number, 1 Enable, 2 Name, 3 Secret, 4 Swap, 5 the
    // unstored one. Row 0 is the header and data rows start at 1. row_texts() leaves out column 0,
    // so its index k stands for column k + 1.
    GridDescription s;
    s.rows = rows;
    s.key_column = 2;
    s.enable_column = 1;
    s.list_element = "List";
    // The argument is the number of the header text: set_texts() turns it into "T10" below.
    s.columns.push_back(row_number_column(10));
    GridColumn enable = col(CellKind::Check, "Enable");
    // The fallback fills in when the attribute is missing from a row, and is also what a cleared
    // row shows in this column.
    enable.has_fallback = true;
    enable.fallback = "Y";
    s.columns.push_back(enable);
    s.columns.push_back(col(CellKind::Text, "Name"));
    s.columns.push_back(col(CellKind::MaskedText, "Secret", true));
    GridColumn swap = col(CellKind::Check, "Swap");
    // The file's value is ignored and unread_value is put in its place, so Swap="Y" is read as
    // "N". The column is still written.
    swap.read = false;
    swap.unread_value = "N";
    s.columns.push_back(swap);
    s.columns.push_back(col(CellKind::Text, ""));  // shown, never stored
    return s;
}

std::string xml_of(const pugi::xml_node& n)
{
    std::ostringstream out;
    // Raw format adds no indentation or line breaks, so the result can be compared with a literal
    // on one line.
    n.print(out, "", pugi::format_raw);
    return out.str();
}

} // namespace

TEST(ItemList, CopiesShareTheTextsAndAMadeListIsMadeOnceWhenRead)
{
    const Item_List none;
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none, std::vector<std::string>{});

    const Item_List given = {"GET", "POST"};
    const Item_List copy = given;
    EXPECT_EQ(&copy.texts(), &given.texts());
    EXPECT_EQ(copy, (std::vector<std::string>{"GET", "POST"}));

    int made = 0;
    const Item_List later = Item_List::made_when_read([&made] {
        ++made;
        return std::vector<std::string>{"0", "1", "2"};
    });
    Item_List in_a_column = later;
    EXPECT_EQ(made, 0);
    EXPECT_EQ(in_a_column.size(), 3u);
    EXPECT_EQ(later.back(), "2");
    EXPECT_EQ(later[1], "1");
    EXPECT_EQ(&later.texts(), &in_a_column.texts());
    EXPECT_EQ(made, 1);

    GridDescription d;
    d.columns = {row_number_column(-1), col(CellKind::List, "Method")};
    GridTable table(d);
    table.set_items(1, later);
    EXPECT_EQ(&table.column(1).items.texts(), &later.texts());
}

TEST(GridTable, CoordinatesHeadersRowNumbersAndHiddenColumns)
{
    GridTable t(small_desc());
    // Four data rows plus the header row; of the six columns, Secret is the hidden one.
    EXPECT_EQ(t.row_count(), 5);
    EXPECT_EQ(t.column_count(), 6);
    EXPECT_EQ(t.visible_column_count(), 5);
    EXPECT_EQ(t.hidden_column_count(), 1);
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(t.cell(r, 0), std::to_string(r));
        EXPECT_EQ(t.cell(r, 1), "Y") << "cleared rows get Enable";
        EXPECT_EQ(t.cell(r, 4), "") << "a check never touched is not N";
    }
    t.set_cell(2, 3, "hidden text");
    // Hiding affects display alone: the text survives both changes, and row_texts() includes
    // hidden columns.
    t.set_hidden(3, false);
    t.set_hidden(3, true);
    EXPECT_EQ(t.cell(2, 3), "hidden text");
    EXPECT_EQ(t.row_texts(2), (std::vector<std::string>{"Y", "", "hidden text", "", ""}));

    // Supplies header texts by number. A header can be read through header() or as row 0 of
    // cell().
    t.set_texts([](int n) { return "T" + std::to_string(n); });
    EXPECT_EQ(t.header(0), "T10");
    EXPECT_EQ(t.cell(0, 0), "T10");
    EXPECT_EQ(t.header(2), "") << "a column without a text number keeps its header";

    // Outside the table nothing happens and nothing crashes.
    t.set_cell(9, 1, "x");
    t.set_cell(1, 99, "x");
    EXPECT_EQ(t.cell(9, 1), "");
    EXPECT_EQ(t.cell(-1, 0), "");
}

TEST(GridTable, RulesEndAtFirstEmptyKeyCell)
{
    struct Case {
        std::vector<std::string> keys;
        int used;
    };
    const Case cases[] = {
        {{"", "", "", ""}, 0},
        {{"a", "b", "", "d"}, 2},
        {{"a", " \t", "c", "d"}, 1},   // blanks and tabs count as empty
        {{"a", "\r\n", "c", "d"}, 1},  // so do line breaks
        {{" a ", "b", "c", "d"}, 4},   // a full table
    };
    // The first row whose Name is blank ends the table, even with filled rows after it: "a", "b",
    // "", "d" gives 2. A key with blanks around it, such as " a ", is not empty.
    for (const auto& c : cases) {
        GridTable t(small_desc());
        for (int r = 0; r < 4; ++r)
            t.set_cell(r + 1, 2, c.keys[static_cast<std::size_t>(r)]);
        EXPECT_EQ(t.used_rows(), c.used) << c.keys[0] << "|" << c.keys[1];
    }
}

TEST(GridTable, DataRowsChangeKeepsTopRowsAndClearsNewOnes)
{
    GridTable t(small_desc(2));
    t.set_cell(2, 2, "kept");
    // Growing from 2 to 4 rows keeps row 2 and gives the new rows their number and the Enable
    // fallback.
    t.set_data_rows(4);
    EXPECT_EQ(t.cell(2, 2), "kept");
    EXPECT_EQ(t.cell(4, 0), "4");
    EXPECT_EQ(t.cell(4, 1), "Y");
    t.set_data_rows(1);
    // One data row and the header. Row 2 now lies outside the table and reads as "".
    EXPECT_EQ(t.row_count(), 2);
    EXPECT_EQ(t.cell(2, 2), "");
    // A row dropped and added again comes back clear.
    t.set_data_rows(3);
    EXPECT_EQ(t.cell(2, 0), "2");
    EXPECT_EQ(t.cell(2, 1), "Y");
    EXPECT_EQ(t.cell(2, 2), "");
}

// Rows written, never written and cleared read alike wherever they are read
// from: a cell, a row's texts, the XML writer.
TEST(GridTable, UnwrittenAndClearedRowsReadAsClearRows)
{
    // One table is never written, the other is filled in row 2 and cleared; the two must then be
    // indistinguishable.
    GridTable fresh(small_desc(3));
    GridTable t(small_desc(3));
    // Starts at column 1, so the row number is not overwritten.
    for (int c = 1; c < t.column_count(); ++c)
        t.set_cell(2, c, "v" + std::to_string(c));
    EXPECT_EQ(t.row_texts(2)[1], "v2");
    EXPECT_EQ(t.cell(2, 0), "2");
    t.clear_rows();
    // Starts at row 0, so the headers are compared as well.
    for (int r = 0; r < t.row_count(); ++r) {
        EXPECT_EQ(t.row_texts(r), fresh.row_texts(r)) << r;
        for (int c = 0; c < t.column_count(); ++c)
            EXPECT_EQ(t.cell(r, c), fresh.cell(r, c)) << r << "," << c;
    }
    const std::vector<std::string> texts = fresh.row_texts(3);
    // Stops the test on a wrong size, since the texts are indexed next. Without the row number,
    // five of the six columns remain.
    ASSERT_EQ(static_cast<int>(texts.size()), fresh.column_count() - 1);
    for (std::size_t k = 1; k < texts.size(); ++k)
        EXPECT_EQ(texts[k], "") << k;
    EXPECT_EQ(fresh.row_texts(3).front(), "Y");
    // Writing the text a row never written shows changes nothing.
    fresh.mark_unmodified();
    fresh.set_cell(1, 1, "Y");
    fresh.set_cell(1, 0, "1");
    EXPECT_FALSE(fresh.modified());
    // The first text that differs from the cleared row. The other cells of the row must go on
    // reading "1" and "Y" once the row has been written to.
    fresh.set_cell(1, 3, "s");
    EXPECT_TRUE(fresh.modified());
    EXPECT_EQ(fresh.cell(1, 0), "1");
    EXPECT_EQ(fresh.cell(1, 1), "Y");
    EXPECT_EQ(fresh.cell(1, 3), "s");
}

// A column's cleared text is what a cleared row holds there: in a row never
// written, in the other cells of a row once one cell is written, after
// clear_rows and in rows a regrowth adds.
TEST(GridTable, ClearedTextOfAColumnInEveryKindOfClearedRow)
{
    GridDescription d = small_desc(3);
    // This is the text for cleared rows; unread_value, set in small_desc(), applies when rows are
    // read from XML. Both happen to be "N" here.
    d.columns[4].cleared = "N";  // Swap
    GridTable t(d);
    EXPECT_EQ(t.cell(1, 4), "N");
    EXPECT_EQ(t.cell(1, 3), "");
    EXPECT_EQ(t.row_texts(2), (std::vector<std::string>{"Y", "", "", "N", ""}));
    // Writing one cell must not blank the rest of the row: Swap still reads "N" and Enable "Y".
    t.set_cell(2, 2, "name");
    EXPECT_EQ(t.row_texts(2), (std::vector<std::string>{"Y", "name", "", "N", ""}));
    t.set_cell(2, 4, "Y");
    EXPECT_EQ(t.cell(2, 4), "Y");
    t.clear_rows();
    EXPECT_EQ(t.cell(2, 4), "N");
    EXPECT_EQ(t.cell(2, 2), "");
    // Dropping rows 2 and 3 and adding them again must give the cleared text too.
    t.set_data_rows(1);
    t.set_data_rows(3);
    EXPECT_EQ(t.cell(3, 4), "N");
    // Writing the cleared text into a cleared row changes nothing.
    t.mark_unmodified();
    t.set_cell(3, 4, "N");
    EXPECT_FALSE(t.modified());
}

TEST(GridTable, ObserversSeeBatchedChangesOnceAndLearnOfDestruction)
{
    // Declared outside the table's scope because the observer's lambdas refer to them, and
    // destroyed is called as the table goes away.
    int calls = 0, first = -1, last = -1;
    bool gone = false;
    {
        GridTable t(small_desc());
        GridTable::Observer o;
        o.cells_changed = [&](int f, int l) {
            ++calls;
            first = f;
            last = l;
        };
        o.destroyed = [&] { gone = true; };
        t.add_observer(o);
        {
            // While the batch lives, changes are held back and merged; its end reports them in one
            // call. Writes to rows 3 and 1 arrive as the range 1 to 3, whatever their order.
            GridTable::Batch b(t);
            t.set_cell(3, 2, "x");
            t.set_cell(1, 2, "y");
            EXPECT_EQ(calls, 0);
        }
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(first, 1);
        EXPECT_EQ(last, 3);
        t.set_cell(1, 2, "y");  // same text: no change
        EXPECT_EQ(calls, 1);
    }
    EXPECT_TRUE(gone);
}

TEST(GridXml, ReadsChildrenInOrderWithFallbacksAndReportsWhatIsMissing)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<List>
        <row Name="a" Secret="s1" Swap="Y"/>
        <!-- a comment is no row -->
        <other Enable="N" Name="b" Secret=""/>
        <row Enable="Y" Secret="s3"/>
        <row Enable="N" Name="d" Secret="s4"/>
        <row Enable="N" Name="e" Secret="s5"/>
        <row Enable="N" Name="f" Secret="s6"/>
      </List>)"));
    // Six elements meet a table of four rows, so four are read and two dropped; the comment is not
    // counted. Of the absent attributes just Name in row 3 is reported: Enable has a fallback and
    // Swap is not read.
    GridTable t(small_desc());
    GridReadReport rep = read_grid_rows(t, doc.child("List"));
    EXPECT_EQ(rep.rows_read, 4);
    EXPECT_EQ(rep.rows_dropped, 2);
    // Rows are numbered from 1 as in the table, counting elements of any name.
    EXPECT_EQ(rep.missing, (std::vector<std::string>{"row 3: Name"}));
    EXPECT_FALSE(rep.clean());
    EXPECT_NE(rep.describe().find("2 row(s)"), std::string::npos);

    EXPECT_EQ(t.row_texts(1), (std::vector<std::string>{"Y", "a", "s1", "N", ""})) << "fallback Y, unread Swap N";
    EXPECT_EQ(t.row_texts(2), (std::vector<std::string>{"N", "b", "", "N", ""})) << "any element name";
    EXPECT_EQ(t.row_texts(3), (std::vector<std::string>{"Y", "", "s3", "N", ""}));
    EXPECT_EQ(t.cell(4, 2), "d");
}

TEST(GridXml, WritesUsedRowsUnchangedInColumnOrder)
{
    GridTable t(small_desc());
    // Column 5 has no attribute, so its text is not written, and the blanks around "a" are kept.
    // The empty Swap goes out as an empty attribute and is not replaced by "N".
    t.set_row_texts(1, {"Y", " a ", "p<&\"", "", "not stored"});
    t.set_row_texts(2, {"N", "b", "", "Y", ""});
    // Row 3 has no Name, so the table ends after row 2 and this row must not appear in the output.
    t.set_row_texts(4, {"Y", "after the end", "", "", ""});
    pugi::xml_document doc;
    pugi::xml_node list = doc.append_child("List");
    write_grid_rows(t, list);
    EXPECT_EQ(xml_of(list), "<List><row Enable=\"Y\" Name=\" a \" Secret=\"p&lt;&amp;&quot;\" Swap=\"\"/>"
                            "<row Enable=\"N\" Name=\"b\" Secret=\"\" Swap=\"Y\"/></List>");

    pugi::xml_document doc2;
    pugi::xml_node list2 = doc2.append_child("List");
    // A list of columns restricts the attributes to those columns and sets their order: Name
    // before Enable, with no Secret or Swap.
    write_grid_rows(t, list2, {2, 1});
    EXPECT_EQ(xml_of(list2), "<List><row Name=\" a \" Enable=\"Y\"/><row Name=\"b\" Enable=\"N\"/></List>");
}

TEST(GridTable, RowLossCountsRowsBelowTheEndAndAgainstTheFile)
{
    struct Case {
        const char* what;
        std::vector<std::string> keys;  // Name of rows 1..4
        std::vector<std::string> secrets;
        int file_rows;
        // Expected values in the order saved, end_row, rows_below and the file's row count; the
        // last one is not compared.
        RowLoss want;
    };
    // With keys "a", "", "c", "d" one row is saved, the table ends at row 2, and rows 3 and 4 hold
    // data below it: {1, 2, 2, 4}. A full table has no end row, so end_row is 0, yet it loses rows
    // when the file held more, as with 4 of 6.
    const Case cases[] = {
        {"nothing lost", {"a", "b", "", ""}, {"", "", "", ""}, 2, {2, 3, 0, 2}},
        {"rows below the gap hold data", {"a", "", "c", "d"}, {"", "", "", ""}, 4, {1, 2, 2, 4}},
        {"a hidden cell is data", {"a", "", "", ""}, {"", "", "", "s"}, 1, {1, 2, 1, 1}},
        {"the empty key row itself counts", {"a", "", "", ""}, {"", "kept", "", ""}, 1, {1, 2, 1, 1}},
        {"check columns are no data", {"a", "", "", ""}, {"", "", "", ""}, 1, {1, 2, 0, 1}},
        {"fewer rows than the file held", {"", "", "", ""}, {"", "", "", ""}, 512, {0, 1, 0, 512}},
        {"a full table", {"a", "b", "c", "d"}, {"", "", "", ""}, 6, {4, 0, 0, 6}},
    };
    for (const auto& c : cases) {
        GridTable t(small_desc());
        for (int r = 1; r <= 4; ++r) {
            t.set_cell(r, 2, c.keys[static_cast<std::size_t>(r - 1)]);
            t.set_cell(r, 3, c.secrets[static_cast<std::size_t>(r - 1)]);
            // Every row gets a check value, so each case also shows that a check column alone does
            // not make a row count as data.
            t.set_cell(r, 4, "N");
        }
        const RowLoss got = t.row_loss(c.file_rows);
        EXPECT_EQ(got.saved, c.want.saved) << c.what;
        EXPECT_EQ(got.end_row, c.want.end_row) << c.what;
        EXPECT_EQ(got.rows_below, c.want.rows_below) << c.what;
        // Either kind of loss is enough: data below the end row, or fewer rows saved than the file
        // held. describe() is empty exactly when neither applies.
        EXPECT_EQ(got.loses_rows(), c.want.rows_below > 0 || c.want.saved < c.file_rows) << c.what;
        EXPECT_EQ(got.describe("Name").empty(), !got.loses_rows()) << c.what;
    }
    GridTable t(small_desc());
    t.set_cell(1, 2, "a");
    t.set_cell(3, 2, "c");
    t.set_cell(4, 2, "d");
    // Both kinds of loss occur here, so the message has a sentence for each, after the one that
    // names the row without a key.
    EXPECT_EQ(t.row_loss(4).describe("Name"), "Row 2 has no Name, so the table ends there: 1 row(s) will be saved.\n"
                                              "2 row(s) from row 2 on hold data and will not be saved.\n"
                                              "The file held 4 row(s); 1 will be saved.\n\nSave anyway?");
}

TEST(GridTable, ReadOnlyCellsByKindColumnAndCell)
{
    GridDescription d = small_desc();
    d.columns[3].read_only = true;  // the hidden masked column
    GridTable t(d);
    EXPECT_TRUE(t.cell_read_only(1, 0)) << "row numbers";
    EXPECT_TRUE(t.cell_read_only(2, 3)) << "a read-only column";
    EXPECT_FALSE(t.cell_read_only(2, 1));
    // Marks the whole row; a single cell can still be released afterwards, as (2, 5) is below.
    t.set_row_read_only(2, true);
    t.set_cell_read_only(3, 1, true);
    EXPECT_TRUE(t.cell_read_only(2, 1));
    EXPECT_TRUE(t.cell_read_only(2, 5));
    EXPECT_TRUE(t.cell_read_only(3, 1));
    EXPECT_FALSE(t.cell_read_only(3, 2));
    EXPECT_FALSE(t.cell_read_only(1, 1));
    t.set_cell_read_only(2, 5, false);
    EXPECT_FALSE(t.cell_read_only(2, 5));
    EXPECT_TRUE(t.cell_read_only(99, 1)) << "outside the table nothing can be edited";

    // The flags stay with the place: a table change from code is not refused.
    t.set_cell(2, 2, "set by the editor");
    EXPECT_EQ(t.cell(2, 2), "set by the editor");
    // Clearing the rows also clears the flags set on rows and cells, while the column's flag comes
    // from the description and stays.
    t.clear_rows();
    EXPECT_FALSE(t.cell_read_only(2, 1));
    EXPECT_FALSE(t.cell_read_only(3, 1));
    EXPECT_TRUE(t.cell_read_only(2, 3));
}

TEST(GridTable, ModifiedSinceMarkedAndWidthsBackToTheDescription)
{
    GridTable t(small_desc());
    EXPECT_TRUE(t.modified()) << "a fresh table counts as changed until the editor marks it";
    t.mark_unmodified();
    // These three calls change how the table looks or where the user is, not what would be saved.
    t.set_texts([](int n) { return "T" + std::to_string(n); });
    t.set_width(2, 300);
    t.set_current(3, 2);
    EXPECT_FALSE(t.modified()) << "headers, widths and the current cell are no edits";
    t.set_cell(2, 2, "x");
    EXPECT_TRUE(t.modified());
    t.mark_unmodified();
    t.set_cell(2, 2, "x");
    EXPECT_FALSE(t.modified()) << "the same text again";
    // Going from 4 to 6 rows counts as a change although no cell was written.
    t.set_data_rows(6);
    EXPECT_TRUE(t.modified());

    // Takes back the 300 set above; 64 is the width the description started with.
    t.reset_widths();
    EXPECT_EQ(t.column(2).width, 64);
}

TEST(GridXml, ReportsWhatTheWriterWouldDropAndCountsTheRowsOfTheFile)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<List>
        <row Enable="Y" Name="a" Secret="" Swap="N" Colour="red"/>
        <row Enable="Y" name="b" Secret="" Colour="blue"><note/></row>
        <row Enable="Y" Name="c" Secret="">text</row>
        <row Enable="Y" Name="d" Secret=""/>
        <row Enable="Y" Name="e" Secret=""/>
      </List>)"));
    GridTable t(small_desc());
    // Attribute names are matched by case, so name="b" in row 2 is unknown and the row's Name is
    // missing as well. Colour stands in two rows but is listed once, and Swap is known although it
    // is not read.
    GridReadReport rep = read_grid_rows(t, doc.child("List"));
    EXPECT_EQ(rep.unknown_attributes, (std::vector<std::string>{"Colour", "name"}));
    // Row 2 has a child element and row 3 has text; the writer produces neither.
    EXPECT_EQ(rep.rows_with_content, 2);
    EXPECT_EQ(rep.missing, (std::vector<std::string>{"row 2: Name"}));
    // The count is that of the file, not of the four rows that fit, so row_loss() can later be
    // told how many rows there were.
    EXPECT_EQ(t.loaded_rows(), 5) << "the dropped fifth row counts";
    const std::string text = rep.describe();
    EXPECT_NE(text.find("Attributes this table does not keep (they will not be saved): Colour, name"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("2 row(s) hold child elements or text"), std::string::npos) << text;
    t.clear_rows();
    EXPECT_EQ(t.loaded_rows(), 0);
}

TEST(GridXml, HardTextsRoundTripByteForByteThroughAFile)
{
    std::string long_text;
    // Each round adds 17 bytes, so the loop ends after 589 rounds at 10013.
    while (long_text.size() < 10000)
        long_text += "0123456789<&>\"'\xC3\xA9";
    // Line breaks are the hard part: an XML reader turns a raw "\r\n" into "\n" and a raw break in
    // an attribute into a blank, so the writer has to store them as character references. The
    // non-ASCII text has characters of two, three and four bytes, and the last one looks like
    // markup and must come back as plain text.
    const std::vector<std::string> texts = {
        "< & \" ' >",
        "line 1\nline 2\r\nline 3\rend",
        "tab\there\t",
        "  blanks kept  ",
        "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80 non-ASCII",
        long_text,
        "&amp; &#10; ]]> <!-- -->",
    };
    GridTable t(small_desc(static_cast<int>(texts.size())));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        // The prefix keeps the key from being blank, so no row ends the table early, and makes the
        // keys distinct.
        t.set_cell(r, 2, "key " + std::to_string(r) + texts[i]);
        t.set_cell(r, 3, texts[i]);  // the hidden column travels too
    }
    pugi::xml_document doc;
    write_grid_rows(t, doc.append_child("List"));
    // The process id keeps test runs at the same time from sharing a file.
    const auto path = std::filesystem::temp_directory_path() / ("grid_round_trip_" + std::to_string(::getpid()) + ".xml");
    ASSERT_TRUE(tx::xml::save_file(doc, path));
    pugi::xml_document back_doc;
    ASSERT_TRUE(tx::xml::load_file(back_doc, path));
    std::filesystem::remove(path);
    // As many rows as there are texts, so none is dropped and the report can be clean.
    GridTable back(small_desc(static_cast<int>(texts.size())));
    const GridReadReport rep = read_grid_rows(back, back_doc.child("List"));
    EXPECT_TRUE(rep.clean()) << rep.describe();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        EXPECT_EQ(back.cell(r, 2), t.cell(r, 2)) << i;
        EXPECT_EQ(back.cell(r, 3), texts[i]) << i;
    }
}
