// SPDX-License-Identifier: GPL-3.0-or-later
// Planning from the main window: finding a source by name or place, the
// plan of the day in its own window, and the dish's beam on the chart.
#include <QCheckBox>
#include <QCompleter>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QSettings>
#include <cmath>

#include "app/form1.h"
#include "chart/projection.h"
#include "interact/readout.h"
#include "sky/angles.h"
#include "sky/find_source.h"
#include "sky/horizontal.h"

namespace skyvane {
namespace {

// The QSettings keys for the beam, shared by BeamSetting, SetBeam, AskBeam and the start-up check
// below, so the chart, the plan and the dialog all read the same stored values.
const char* const kDiameterKey = "beam/diameter";
const char* const kFrequencyKey = "beam/frequency";
const char* const kWidthTypedKey = "beam/widthTyped";
const char* const kWidthKey = "beam/width";
const char* const kShownKey = "beam/shown";

// A typed place finds the source within this many degrees of it.
constexpr double kPlaceRadius = 1;

// Takes the std::string's bytes one for one as Latin-1 characters. The length is passed explicitly
// rather than relying on a terminator. The table's texts are single bytes, as TableRows::Finish
// writes them.
QString Latin1(const std::string& text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

void Form1::CreatePlanMenus(QMenu* file, QMenu* view, QMenu* antenna) {
  // The timer is single-shot with a one-second interval, and FollowPlan starts it only when it is
  // idle. So however often the clock moves, the plan's altitude column is refreshed at most once a
  // second, from table_.AzAlt as it stands when the timer fires.
  plan_altitudes_ = new QTimer(this);
  plan_altitudes_->setSingleShot(true);
  plan_altitudes_->setInterval(1000);
  connect(plan_altitudes_, &QTimer::timeout, this, [this] {
    if (plan_) plan_->ShowAltitudes(table_.AzAlt);
  });
  // OpenPlan runs first so that plan_ exists before ExportCsv is called. ExportCsv returns an
  // empty text on success and otherwise the reason it failed.
  QAction* export_plan = file->addAction(tr("&Export Plan..."), this, [this] {
    OpenPlan();
    const QString path =
        QFileDialog::getSaveFileName(this, tr("Export Plan"), QString(), tr("CSV files (*.csv)"));
    if (path.isEmpty()) return;
    const QString why = plan_->ExportCsv(path);
    if (!why.isEmpty()) ShowMessage(why);
  });
  export_plan->setObjectName(QStringLiteral("actionExportPlan"));

  QAction* find = new QAction(tr("&Find Source..."), this);
  find->setObjectName(QStringLiteral("actionFindSource"));
  find->setShortcut(QKeySequence::Find);
  connect(find, &QAction::triggered, this, [this] { AskFind(); });
  QMenu* edit = new QMenu(tr("&Edit"), menu_bar_);
  edit->addAction(find);
  // The Edit menu is inserted before View rather than appended, so it lands between the existing
  // menus.
  menu_bar_->insertMenu(view->menuAction(), edit);

  view->addSeparator();
  QAction* plan = view->addAction(tr("P&lan..."), this, [this] { OpenPlan(); });
  plan->setObjectName(QStringLiteral("actionPlan"));
  plan->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));

  antenna->addSeparator();
  antenna->addAction(tr("&Beam..."), this, [this] { AskBeam(); })
      ->setObjectName(QStringLiteral("actionBeam"));
  QSettings settings;
  // At start-up the beam is drawn only if it was saved as shown. A BeamWidth of 0 on the chart
  // means no beam, which is also what SetBeam stores when the beam is hidden.
  if (settings.value(kShownKey, false).toBool()) chart_.BeamWidth = BeamSetting();

  // "/" on the chart finds, Esc lets the found source go.
  const auto key_down = Picture1->KeyDown;
  // The earlier handler is captured by value and called first, so these keys add to the chart's
  // own key handling instead of replacing it.
  Picture1->KeyDown = [this, key_down](int key, Qt::KeyboardModifiers modifiers) {
    key_down(key, modifiers);
    if (key == Qt::Key_Slash) AskFind();
    // FoundRow 0 means nothing is found. Row 0 is the table's header row, which is never drawn.
    if (key == Qt::Key_Escape && chart_.FoundRow) {
      chart_.FoundRow = 0;
      find_note_.clear();
      ShowAntennaState();
      DrawChart();
    }
  };
}

// Returns the typed width if one was chosen, otherwise the width computed from the stored diameter
// and frequency, or 0 when BeamWidth gives none. It ignores whether the beam is shown, so the plan
// gets a width even when the chart hides the beam.
double Form1::BeamSetting() const {
  QSettings settings;
  if (settings.value(kWidthTypedKey, false).toBool())
    return settings.value(kWidthKey, 0).toDouble();
  return BeamWidth(settings.value(kDiameterKey, 0).toDouble(),
                   settings.value(kFrequencyKey, 0).toDouble())
      .value_or(0);
}

QString Form1::SetBeam(double diameter, double frequency, std::optional<double> typed_width,
                       bool shown) {
  // A typed width is taken as it stands; otherwise it is computed from the dish. The negated test
  // also rejects NaN. For example, a typed 0 or 180 gets the first message, and a diameter of 0
  // the second.
  const auto width = typed_width ? typed_width : BeamWidth(diameter, frequency);
  if (!width || !(*width > 0 && *width < 180)) {
    return typed_width ? tr("A beam width must lie above 0 and below 180 degrees.")
                       : tr("No beam for a dish of %1 m at %2 MHz: both must be above 0, "
                            "and the beam narrower than 180 degrees.")
                             .arg(diameter)
                             .arg(frequency);
  }
  // The dish and the frequency are kept with a typed width too: the dialog
  // offers them again.
  QSettings settings;
  settings.setValue(kWidthTypedKey, typed_width.has_value());
  // The width is stored only when typed. A computed width is never saved, and an earlier typed
  // width stays available as the dialog's default.
  if (typed_width) settings.setValue(kWidthKey, *width);
  settings.setValue(kDiameterKey, diameter);
  settings.setValue(kFrequencyKey, frequency);
  settings.setValue(kShownKey, shown);
  chart_.BeamWidth = shown ? *width : 0;
  DrawChart();  // which gives the plan the new beam
  return {};
}

void Form1::AskBeam() {
  QSettings settings;
  QDialog dialog(this);
  dialog.setWindowTitle(tr("Beam"));
  auto* form = new QFormLayout(&dialog);
  // Builds a spin box with a range, a number of decimals and a start value. The width's upper
  // limit of 179.99 keeps it below the 180 that SetBeam refuses. When nothing is stored yet, the
  // defaults are 3 m, 1420.4 MHz and 5 degrees.
  auto number = [&](double value, double low, double high, int decimals) {
    auto* spin = new QDoubleSpinBox;
    spin->setRange(low, high);
    spin->setDecimals(decimals);
    spin->setValue(value);
    return spin;
  };
  auto* diameter = number(settings.value(kDiameterKey, 3).toDouble(), 0, 1000, 2);
  auto* frequency = number(settings.value(kFrequencyKey, 1420.4).toDouble(), 0, 1e6, 1);
  auto* typed = new QCheckBox(tr("Width typed directly (degrees):"));
  typed->setChecked(settings.value(kWidthTypedKey, false).toBool());
  auto* width = number(settings.value(kWidthKey, 5).toDouble(), 0, 179.99, 2);
  auto* computed = new QLabel;
  auto* shown = new QCheckBox(tr("Draw the beam on the chart"));
  diameter->setObjectName(QStringLiteral("diameter"));
  frequency->setObjectName(QStringLiteral("frequency"));
  width->setObjectName(QStringLiteral("width"));
  computed->setObjectName(QStringLiteral("computed"));
  typed->setObjectName(QStringLiteral("typed"));
  shown->setObjectName(QStringLiteral("shown"));
  shown->setChecked(settings.value(kShownKey, false).toBool());
  form->addRow(tr("Dish diameter (m):"), diameter);
  form->addRow(tr("Observing frequency (MHz):"), frequency);
  form->addRow(tr("Half-power beam width (70 wavelengths / diameter):"), computed);
  form->addRow(typed, width);
  form->addRow(shown);
  // Refreshes the computed width's label and enables the width box only while the typed box is
  // checked. It is called once right after connecting, so the dialog opens in a consistent state.
  auto show_width = [&] {
    const auto w = BeamWidth(diameter->value(), frequency->value());
    computed->setText(w ? tr("%1°").arg(QString::number(*w, 'f', 2)) : tr("none for these values"));
    width->setEnabled(typed->isChecked());
  };
  connect(diameter, &QDoubleSpinBox::valueChanged, &dialog, show_width);
  connect(frequency, &QDoubleSpinBox::valueChanged, &dialog, show_width);
  connect(typed, &QCheckBox::toggled, &dialog, show_width);
  show_width();
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  form->addRow(buttons);
  // The dialog closes only when SetBeam returns no reason. Otherwise the message is shown and the
  // dialog stays open with the values as entered, so they can be corrected.
  connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
    const QString why =
        SetBeam(diameter->value(), frequency->value(),
                typed->isChecked() ? std::optional<double>(width->value()) : std::nullopt,
                shown->isChecked());
    if (why.isEmpty()) {
      dialog.accept();
    } else {
      ShowMessage(why);
    }
  });
  connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  dialog.exec();
}

void Form1::AskFind() {
  QDialog dialog(this);
  dialog.setObjectName(QStringLiteral("FindDialog"));
  dialog.setWindowTitle(tr("Find Source"));
  auto* form = new QFormLayout(&dialog);
  auto* line = new QLineEdit;
  line->setPlaceholderText(tr("3C405, Cyg A, 4C +40.40, or 19 59 28 +40 44 02"));
  QStringList names;
  for (const std::string& text : CompletionTexts(table_)) names << Latin1(text);
  // The completer matches any part of a catalogue text, ignoring case, so "cyg" offers "Cyg A".
  auto* completer = new QCompleter(names, &dialog);
  completer->setCaseSensitivity(Qt::CaseInsensitive);
  completer->setFilterMode(Qt::MatchContains);
  line->setCompleter(completer);
  form->addRow(tr("Name, designation or place (RA, Dec J2000):"), line);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  form->addRow(buttons);
  connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  if (dialog.exec() == QDialog::Accepted) FindSource(line->text());
}

// Tries names first, and the first matching row wins. Only when no name matches is the query read
// as a place, giving the nearest source within kPlaceRadius. Name lookup uses the Latin-1 bytes
// like the table, while ReadPlace gets the UTF-8 text. On failure FoundRow is left as it was and
// only the note changes.
bool Form1::FindSource(const QString& query) {
  const std::string text = query.toLatin1().toStdString();
  int row = 0;
  const std::vector<int> rows = FindRows(table_, text);
  if (!rows.empty()) {
    row = rows.front();
  } else if (const auto place = ReadPlace(query.toStdString())) {
    // NearestRow returns 0 when no source lies within the radius, and 0 also stands for "not
    // found" below.
    row = NearestRow(table_, *place, kPlaceRadius);
    if (!row) find_note_ = tr("no source within %1° of that place").arg(kPlaceRadius);
  } else {
    find_note_ = tr("no source is called \"%1\"").arg(query.trimmed());
    // The brightest lines of the catalogue format may be what was looked for.
    if (!brightest_->isChecked())
      find_note_ += tr(" (View > Brightest Sources adds those above 1000 Jy)");
  }
  if (!row) {
    ShowAntennaState();
    return false;
  }
  ShowFound(row);
  return true;
}

void Form1::ShowFound(int row, bool turn_view) {
  chart_.FoundRow = row;  // the antenna's target while it is found
  // The view turns so that the source stands on the centre line.
  if (turn_view) {
    // The azimuth is rounded to hundredths before wrapping. For example, 123.456 becomes
    // round(12345.6) / 100 = 123.46.
    chart_.ViewAzimuth = Wrap360(std::round(CompassAzimuth(table_.AzAlt[row][0]) * 100) / 100);
  }
  const QString name = ReadoutName(table_, row);
  find_note_ = name;
  const double altitude = table_.AzAlt[row][1];
  // Written as a negated comparison so that a NaN altitude also takes the below-the-horizon path.
  if (!(altitude >= 0)) {
    // Below the horizon: when it comes up, and how high it gets.
    const PlanStart start{sky_.Latitude, sky_.LocalSidereal, sky_.DayNumber};
    // SunRow is stored as a double and is rounded here. The sun's row gets SunDay rather than
    // DayOf at a fixed right ascension and declination.
    const int sun = static_cast<int>(std::lround(table_.SunRow));
    // Uses the positions of date when that view option is checked, and the table's own positions
    // otherwise.
    const auto& place = positions_of_date_->isChecked() ? of_date_.RaDec()[row] : table_.RaDec[row];
    const SourceDay day = row == sun ? SunDay(start) : DayOf(place[0], place[1], start);
    if (day.Up == SourceDay::kNeverUp) {
      find_note_ = tr("%1 never rises here (highest %2°)")
                       .arg(name)
                       .arg(QString::number(day.TransitAltitude, 'f', 1));
    } else {
      find_note_ =
          tr("%1 is below the horizon: rises %2, transits %3 at %4°")
              .arg(name, PlanTimeText(sky_.At, day.Rise), PlanTimeText(sky_.At, day.Transit))
              .arg(QString::number(day.TransitAltitude, 'f', 1));
    }
  }
  ShowAntennaState();
  DrawChart();
}

// Timer3 is stopped and Stepping is raised while the fields are written. Sky recalculation happens
// once, after every field is set. The row check skips ShowFound for row 0 and for rows beyond the
// current table.
void Form1::GoToMoment(const Moment& local, int row, bool turn_view) {
  state_.Stepping = true;
  Timer3->stop();
  SettingsFields fields = ReadFields();
  // The hour field holds the same text under AM and PM: only the choice follows.
  if (fields.ClockMode != kClock24) SelectOption1(local.Hour >= 12 ? kClockPm : kClockAm);
  WriteMoment(local, fields);
  WriteFields(fields);
  state_.Stepping = false;
  RecalculateSky();
  if (row > 0 && row < table_.RowCount()) ShowFound(row, turn_view);
}

// The window is created once and then reused. Clearing plan_sky_ makes FollowPlan's comparison
// fail, so a new window always gets a full plan.
void Form1::OpenPlan() {
  if (!plan_) {
    plan_ = new PlanWindow;
    // A window of its own that goes with the chart's.
    plan_->setParent(this, Qt::Window);
    plan_->setAttribute(Qt::WA_DeleteOnClose);
    plan_->GoTo = [this](const Moment& local, int row, bool turn_view) {
      GoToMoment(local, row, turn_view);
    };
    plan_sky_.clear();
  }
  plan_->show();
  plan_->raise();
  plan_->activateWindow();
  FollowPlan();
}

// Starts from plan_start_ so that a plan recomputed for a new beam keeps the same day. The number
// of rows is LastRow + 1, capped at RowCount, and std::max guards against a negative count. A
// designation that differs from the name, ignoring case, is appended, as in "Cyg A (3C405)". A
// latitude of -33.86 is written "33.86° S".
PlanInputs Form1::MakePlanInputs() const {
  PlanInputs in = plan_start_;  // the day's start, kept while the plan holds
  in.MinElevation = MinimumElevation();
  const int rows =
      std::min<int>(static_cast<int>(std::lround(table_.LastRow)) + 1, table_.RowCount());
  const auto* places = positions_of_date_->isChecked() ? of_date_.RaDec() : table_.RaDec.data();
  in.RaDec.assign(places, places + std::max(rows, 0));
  for (int r = 0; r < rows; ++r) {
    QString name = ReadoutName(table_, r);
    const QString designation = Latin1(table_.CatalogText[r][2]).trimmed();
    if (!designation.isEmpty() && designation.compare(name, Qt::CaseInsensitive) != 0) {
      name += QStringLiteral(" (%1)").arg(designation);
    }
    in.Names.push_back(name);
    in.FluxTexts.push_back(Latin1(table_.CatalogText[r][3]).trimmed());
  }
  in.SunRow = static_cast<int>(std::lround(table_.SunRow));
  in.BeamAzimuth = chart_.ViewAzimuth;
  in.BeamAltitude = CentreColumnAltitude(chart_.ScopeMarkerY, chart_.HorizonY);
  in.BeamWidth = BeamSetting();
  in.Place = tr("%1° %2, %3° %4")
                 .arg(QString::number(std::fabs(sky_.Latitude), 'f', 2))
                 .arg(sky_.Latitude < 0 ? 'S' : 'N')
                 .arg(QString::number(std::fabs(sky_.Longitude), 'f', 2))
                 .arg(sky_.Longitude < 0 ? 'W' : 'E');
  return in;
}

void Form1::FollowPlan() {
  if (!plan_) return;
  const double minimum = MinimumElevation();
  const double beam_altitude = CentreColumnAltitude(chart_.ScopeMarkerY, chart_.HorizonY);
  const QList<QVariant> sky = {sky_.Latitude,
                               sky_.Longitude,
                               sky_.ZoneHours,
                               catalogue_generation_,
                               positions_of_date_->isChecked(),
                               minimum};
  const QList<QVariant> beam = {chart_.ViewAzimuth, beam_altitude, BeamSetting()};
  // The plan holds for its 24 hours: the clock and play move within them
  // without a new plan, and only the "altitude now" column follows. A new
  // beam makes a new drift list for the same day.
  const bool within = sky_.DayNumber >= plan_start_.Start.DayNumber &&
                      sky_.DayNumber < plan_start_.Start.DayNumber + 1;
  if (sky == plan_sky_ && within && beam == plan_beam_) {
    // An active timer is not restarted, so continuous play still refreshes the altitudes once a
    // second rather than postponing them indefinitely.
    if (!plan_altitudes_->isActive()) plan_altitudes_->start();
    return;
  }
  const bool same_day = sky == plan_sky_ && within;
  if (!same_day) {
    plan_start_.Start = {sky_.Latitude, sky_.LocalSidereal, sky_.DayNumber};
    plan_start_.StartMoment = sky_.At;
    plan_start_.ZoneHours = sky_.ZoneHours;
  }
  plan_sky_ = sky;
  plan_beam_ = beam;
  plan_->Compute(MakePlanInputs(), same_day);  // a new beam: only the drift list is new
}

}  // namespace skyvane
