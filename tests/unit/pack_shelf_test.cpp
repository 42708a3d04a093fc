// The packs opened on a device, kept beside the store: their text read whatever it holds
// (a damaged list loses only its bad lines, kept aside first), newest first, once each;
// and the text boxes the pack screen types into.
#include <gtest/gtest.h>

#include "core/PackShelf.h"
#include "engine/engine.h"
#include "platform/script/script_platform.h"

namespace pt {

namespace {

std::string CodeOf(const std::string& title) {
    return EncodePack(*ReadPackText("title: " + title + "\nkind: antonyms\nhot-cold\n").pack);
}

// A backend whose reads and writes the test sees, with a place to keep damaged text.
struct SeenBackend final : StoreBackend {
    std::optional<std::string> bytes;
    std::vector<std::string> keptAside;
    int writes = 0;
    ReadResult Read(std::string& out, std::string&) override {
        if (!bytes) return ReadResult::Missing;
        out = *bytes;
        return ReadResult::Ok;
    }
    bool Write(const std::string& b, std::string&) override {
        bytes = b;
        ++writes;
        return true;
    }
    bool KeepAside(const std::string& b, std::string& where, std::string&) override {
        keptAside.push_back(b);
        where = "aside";
        return true;
    }
    std::string Describe() const override { return "the shelf"; }
};

std::vector<std::string> Titles() {
    std::vector<std::string> out;
    for (const ShelfPack& p : PackShelf::Packs()) out.push_back(p.pack.title);
    return out;
}

}  // namespace

TEST(PackShelf, ReadsWhatItCanAndNamesTheFirstFault) {
    const std::string a = CodeOf("A"), b = CodeOf("B");
    const struct {
        std::string text;
        std::vector<std::string> titles;
        std::string problem;  // a part of it; empty: sound
    } cases[] = {
        {"pairtrace-packs 1\n" + a + "\n" + b + "\nend\n", {"A", "B"}, ""},
        {"pairtrace-packs 1\nend\n", {}, ""},
        // A code twice is listed once.
        {"pairtrace-packs 1\n" + a + "\n" + a + "\nend\n", {"A"}, ""},
        {"pairtrace-packs 1\n" + a + "\nPK1-garbage\n" + b + "\nend\n", {"A", "B"}, "line 3: "},
        {"pairtrace-packs 1\n<script>\nend\n", {}, "line 2: this is not a pairtrace pack"},
        {"pairtrace-packs 1\n" + a + "\n", {"A"}, "cut short"},
        {"pairtrace-packs 2\n" + a + "\nend\n", {}, "first line"},
        {"", {}, "first line"},
        {std::string("pairtrace-packs 1\n\0\xff\nend\n", 25), {}, "line 2"},
    };
    for (const auto& c : cases) {
        const ShelfRead r = ReadShelf(c.text);
        std::vector<std::string> titles;
        for (const ShelfPack& p : r.packs) titles.push_back(p.pack.title);
        EXPECT_EQ(titles, c.titles) << c.text;
        if (c.problem.empty())
            EXPECT_EQ(r.problem, "") << c.text;
        else
            EXPECT_NE(r.problem.find(c.problem), std::string::npos) << c.text << " -> " << r.problem;
    }
}

TEST(PackShelf, NewestFirstOnceEachAndRemoved) {
    SeenBackend back;
    Log log;
    PackShelf::Attach(&back, &log, true);
    for (const char* t : {"A", "B", "C"}) {
        const PackDecoded d = DecodePack(CodeOf(t));
        PackShelf::Remember(CodeOf(t), d.id, *d.pack);
    }
    // Opened again, A comes to the top.
    PackShelf::Remember(CodeOf("A"), DecodePack(CodeOf("A")).id, *DecodePack(CodeOf("A")).pack);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"A", "C", "B"}));
    PackShelf::Forget(DecodePack(CodeOf("C")).id);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(*back.bytes, "pairtrace-packs 1\n" + CodeOf("A") + "\n" + CodeOf("B") + "\nend\n");
    // What was written reads back the same in the next run.
    PackShelf::Attach(&back, &log, true);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(log.TakeNew().empty());
    // The oldest goes past the cap.
    for (size_t i = 0; i < kShelfMax + 2; ++i) {
        const std::string code = CodeOf("T" + std::to_string(i));
        PackShelf::Remember(code, DecodePack(code).id, *DecodePack(code).pack);
    }
    EXPECT_EQ(PackShelf::Packs().size(), kShelfMax);
    EXPECT_EQ(PackShelf::Packs().front().pack.title, "T" + std::to_string(kShelfMax + 1));
}

TEST(PackShelf, ADamagedListIsKeptAsideSaidOnceAndLosesOnlyItsBadLines) {
    SeenBackend back;
    const std::string damaged = "pairtrace-packs 1\n" + CodeOf("A") + "\nnot a code\n";
    back.bytes = damaged;
    Log log;
    PackShelf::Attach(&back, &log, true);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"A"}));
    ASSERT_EQ(back.keptAside, (std::vector<std::string>{damaged}));
    const auto lines = log.TakeNew();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_NE(lines[0].text.find("the list of packs in the shelf is damaged (line 3: "), std::string::npos)
        << lines[0].text;
    EXPECT_EQ(back.writes, 0);  // nothing written until something changes
    // A copy that may not save (another holds the store) writes nothing at all.
    SeenBackend other;
    PackShelf::Attach(&other, &log, false);
    PackShelf::Remember(CodeOf("B"), DecodePack(CodeOf("B")).id, *DecodePack(CodeOf("B")).pack);
    EXPECT_EQ(other.writes, 0);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"B"}));
    PackShelf::Attach(nullptr, nullptr, false);
}

TEST(TextField, TypingPastingAndBackspace) {
    ScriptPlatform platform(std::make_unique<MemoryStoreBackend>());
    Engine e(platform);
    GameObject* o = e.CreateObject("box");
    Text* shown = o->Add<Text>();
    TextField* f = o->Add<TextField>();
    f->shown = shown;
    f->placeholder = "type here";
    int changes = 0;
    f->onChange = [&changes] { ++changes; };
    f->Show();
    EXPECT_EQ(shown->text(), "type here");
    // One line: a line break is a blank, control characters go, \r is dropped.
    f->Insert("hot\r\n-c\x01old\t!");
    EXPECT_EQ(f->value(), "hot -cold !");
    f->SetValue("");
    f->multiline = true;
    f->Insert("a\r\nb\n");
    EXPECT_EQ(f->value(), "a\nb\n");
    // Backspace takes a whole character, however many bytes.
    f->SetValue("caf\xc3\xa9");
    f->Backspace();
    EXPECT_EQ(f->value(), "caf");
    // The cap cuts on a character's edge, never inside one.
    f->maxBytes = 5;
    f->SetValue("abcd\xc3\xa9");
    EXPECT_EQ(f->value(), "abcd");
    const int before = changes;
    f->Insert("x\xc3\xa9");
    EXPECT_EQ(f->value(), "abcdx");
    f->Insert("y");  // full: no change, no call
    EXPECT_EQ(changes, before + 1);
    // A long value shows its last lines.
    f->maxBytes = 4096;
    f->visibleLines = 2;
    f->SetValue("1\n2\n3\n4");
    EXPECT_EQ(shown->text(), "3\n4");
}

TEST(TextField, KeysGoToTheFocusedBoxAndTabLeavesIt) {
    ScriptPlatform platform(std::make_unique<MemoryStoreBackend>());
    Engine e(platform);
    GameObject* o = e.CreateObject("box");
    o->Add<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {300, 80});
    o->Add<Button>();
    TextField* f = o->Add<TextField>();
    GameObject* other = e.CreateObject("other");
    other->Add<RectTransform>()->Place({0.5f, 0.5f}, {0, -300}, {300, 80});
    other->Add<Button>();
    e.EndFrame();
    e.TextInput("ignored");  // no box has the focus
    EXPECT_EQ(f->value(), "");
    e.SetFocus(o);
    e.TextInput("hi");
    e.KeyPress({Key::Space, 0});
    e.KeyPress({Key::Letter, 'x'});
    e.KeyPress({Key::Backspace, 0});
    e.KeyPress({Key::Left, 0});  // no caret to move: nothing else happens
    EXPECT_EQ(f->value(), "hi ");
    // Enter in a one-line box moves on, as Tab does.
    e.KeyPress({Key::Enter, 0});
    EXPECT_EQ(e.focused(), other);
    EXPECT_EQ(f->value(), "hi ");
}

}  // namespace pt
