// The parents' corner, laid out in reference pixels of the 1080 x 1920 portrait layout.
#include "scenes/ParentsCornerPanel.h"

#include "parents/ParentsCorner.h"
#include "platform/ui/Builders.h"

namespace hb {

namespace {

using namespace platform;
using ui::Anchor;
namespace colors = ui::colors;

// Builds the parents' corner as UI objects and connects its controls to one ParentsCorner
// component, which holds the behaviour; nothing here changes a setting. The component is created
// first, because the click handlers capture its pointer, and the switches, language button and two
// panels are handed back to it once they exist. Rows share a common line, to which a pill switch
// or the language button is added on the right. The panel and the confirmation inside it both
// start inactive, so at first the corner shows just its round button on the canvas.
constexpr Vec2 kCardSize{960, 1340};
// Row tops are 175 apart. Five rows from 190 end at 190 + 4 * 175 + 155 = 1045, while the reset
// button starts at 1340 - 64 - 140 = 1136. A sixth row would end at 1220 and run into that button.
constexpr float kRowHeight = 175;
constexpr float kFirstRowTop = 190;  // below the title
constexpr Vec2 kSwitchSize{200, 100};

// One setting's line: its label (and a note under it); its control goes on the right.
GameObject& makeSettingLine(Engine& e, GameObject& card, const std::string& name, int row, const std::string& label,
                            const std::string& note) {
  // Distance down from the card's top edge, negated below because y grows upwards: row 2 gives 190
  // + 350 = 540, so y is -540.
  const float top = kFirstRowTop + static_cast<float>(row) * kRowHeight;
  GameObject& line = ui::makeNode(e, card, {.name = name + "Row", .anchor = Anchor::StretchTop, .pivot = {0.5f, 1},
                                            .anchoredPosition = {0, -top}, .size = {-100, kRowHeight - 20}});
  // With a note the label's centre moves up 28, so its 70 high box ends 7 below the row's middle
  // and the note starts at 8. Without one the label stays centred.
  const bool hasNote = !note.empty();
  ui::makeText(e, line, {.name = "Label", .text = label, .fontSize = 52, .bold = true,
                         .alignment = TextAlign::MiddleLeft, .anchor = Anchor::Left, .pivot = {0, 0.5f},
                         .anchoredPosition = {0, hasNote ? 28.0f : 0.0f}, .size = {560, 70}});
  if (hasNote)
    ui::makeText(e, line, {.name = "Note", .text = note, .fontSize = 32, .color = {0.20f, 0.17f, 0.33f, 0.75f},
                           .alignment = TextAlign::UpperLeft, .anchor = Anchor::Left, .pivot = {0, 1},
                           .anchoredPosition = {0, -8}, .size = {580, 84}});
  return line;
}

// A setting with the pill switch on the right.
GameObject& makeSettingRow(Engine& e, GameObject& card, const std::string& name, int row, const std::string& label,
                           const std::string& note, std::function<void()> onClick) {
  GameObject& line = makeSettingLine(e, card, name, row, label, note);
  // The button takes the plain name and its line the name with "Row" added, so the two can be told
  // apart when looked up.
  GameObject& sw = ui::makeButton(e, line, {.name = name, .sprite = "circle", .border = ui::kPillBorder,
                                            .color = colors::kMint, .anchor = Anchor::Right, .pivot = {1, 0.5f},
                                            .size = kSwitchSize, .onClick = {std::move(onClick)}});
  // Knob and tick ignore pointers, so a tap on them reaches the switch underneath.
  GameObject& knob = ui::makeImage(e, sw, {.name = "Knob", .sprite = "circle", .color = colors::kWhite,
                                           .raycastTarget = false, .size = {84, 84}});
  ui::makeImage(e, knob, {.name = "Tick", .sprite = "icon_tick", .color = colors::kMint, .preserveAspect = true,
                          .raycastTarget = false, .size = {56, 56}});
  return sw;
}

// The pivot is the middle of the bottom edge, so pos gives that point relative to the parent's
// bottom centre.
GameObject& makeWideButton(Engine& e, GameObject& parent, const std::string& name, const std::string& label, Color color,
                           Vec2 pos, Vec2 size, std::function<void()> onClick) {
  return ui::makeButton(e, parent, {.name = name, .sprite = "button", .color = color, .label = label, .labelSize = 50,
                                    .anchor = Anchor::Bottom, .pivot = {0.5f, 0}, .anchoredPosition = pos, .size = size,
                                    .onClick = {std::move(onClick)}});
}

}  // namespace

// The caller must pass at least one language, since the first is read without a check. Each call
// builds another complete corner.
ParentsCorner& buildParentsCorner(Engine& e, GameObject& canvas, const ParentsCornerDesc& d) {
  GameObject& holder = e.createObject("ParentsCorner");
  auto& corner = holder.addComponent<ParentsCorner>();
  // The handlers keep this pointer after the function returns, so the component must live as long
  // as the buttons do.
  ParentsCorner* c = &corner;

  // A child of the canvas rather than of the panel, so it stays visible while the panel is
  // inactive.
  ui::makeButton(e, canvas, {.name = "ParentsButton", .sprite = "button_round", .color = {0.20f, 0.17f, 0.33f, 0.55f},
                             .icon = "icon_parents", .iconScale = 0.55f, .anchor = Anchor::TopRight, .pivot = {1, 1},
                             .anchoredPosition = {-24, -40}, .size = {112, 112}, .onClick = {[c] { c->open(); }}});

  // Stretched with no size of its own, the shade fills the whole canvas behind the card.
  GameObject& panel = ui::makeImage(e, canvas, {.name = "parentsPanel", .sprite = "white", .color = colors::kShade,
                                                .anchor = Anchor::Stretch, .size = {0, 0}, .active = false});
  GameObject& card = ui::makeImage(e, panel, {.name = "ParentsCard", .sprite = "panel", .color = {1, 1, 1, 0.98f},
                                              .size = kCardSize});
  ui::makeText(e, card, {.name = "Title", .text = d.title, .fontSize = 68, .bold = true, .anchor = Anchor::Top,
                         .pivot = {0.5f, 1}, .anchoredPosition = {0, -56}, .size = {760, 100}});
  ui::makeButton(e, card, {.name = "CloseParents", .sprite = "button_round", .color = colors::kCoral, .icon = "icon_close",
                           .iconScale = 0.5f, .anchor = Anchor::TopRight, .anchoredPosition = {-20, -20},
                           .size = {110, 110}, .onClick = {[c] { c->close(); }}});

  // The number after the name is the row, counted from 0. The music and sound rows pass an empty
  // note, which centres their labels.
  corner.relaxedSwitch = &makeSettingRow(e, card, "RelaxedSwitch", 0, d.relaxedLabel, d.relaxedNote, [c] { c->toggleRelaxed(); });
  corner.checkSwitch = &makeSettingRow(e, card, "CheckSwitch", 1, d.checkLabel, d.checkNote, [c] { c->toggleCheck(); });
  corner.musicSwitch = &makeSettingRow(e, card, "MusicSwitch", 2, d.musicLabel, "", [c] { c->toggleMusic(); });
  corner.soundSwitch = &makeSettingRow(e, card, "SoundSwitch", 3, d.soundLabel, "", [c] { c->toggleSound(); });
  // The language: a label and, where the switches are, a button naming the language in use.
  GameObject& languageLine = makeSettingLine(e, card, "Language", 4, d.languageLabel, "");
  // Shows the first choice until the component changes it; with the default list that is
  // "Automatic".
  corner.languageButton = &ui::makeButton(e, languageLine, {.name = "LanguageButton", .sprite = "button", .color = colors::kSky,
                                                            .label = d.languages.front().name, .labelSize = 44,
                                                            .anchor = Anchor::Right, .pivot = {1, 0.5f}, .size = {330, 120},
                                                            .onClick = {[c] { c->nextLanguage(); }}});
  corner.languages = d.languages;
  // Pressing this just asks; confirmReset is reached from the confirmation's own button.
  makeWideButton(e, card, "ResetProgressButton", d.resetLabel, colors::kCoral, {0, 64}, {620, 140}, [c] { c->askReset(); });

  // The confirmation covers the card, so nothing else in the corner can be pressed meanwhile.
  GameObject& confirm = ui::makeImage(e, panel, {.name = "confirmResetPanel", .sprite = "white", .color = colors::kShade,
                                                 .anchor = Anchor::Stretch, .size = {0, 0}, .active = false});
  GameObject& ask = ui::makeImage(e, confirm, {.name = "ConfirmCard", .sprite = "panel", .color = {1, 1, 1, 0.98f},
                                               .size = {900, 640}});
  ui::makeText(e, ask, {.name = "Title", .text = d.confirmTitle, .fontSize = 60, .bold = true, .anchor = Anchor::Top,
                        .pivot = {0.5f, 1}, .anchoredPosition = {0, -50}, .size = {800, 90}});
  ui::makeText(e, ask, {.name = "Body", .text = d.confirmBody, .fontSize = 42, .anchor = Anchor::Top, .pivot = {0.5f, 1},
                        .anchoredPosition = {0, -160}, .size = {780, 200}});
  // At -200 and 200 with a width of 340, the two buttons span -370 to -30 and 30 to 370, leaving
  // 60 between them.
  makeWideButton(e, ask, "ConfirmResetButton", d.confirmYes, colors::kCoral, {-200, 60}, {340, 130}, [c] { c->confirmReset(); });
  makeWideButton(e, ask, "KeepProgressButton", d.confirmNo, colors::kSky, {200, 60}, {340, 130}, [c] { c->cancelReset(); });

  // The handlers that open and close these panels run on later clicks, so setting the pointers at
  // the end is early enough.
  corner.panel = &panel;
  corner.confirmPanel = &confirm;
  return corner;
}

}  // namespace hb
