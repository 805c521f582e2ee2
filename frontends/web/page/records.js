// The lifetime records under the canvas: a Records button shows the
// figures of this page's game (the tables `--records` prints, made by the
// game's own code, and the guess distribution as a bar chart), and a Clear
// button empties them after asking. The records are the records file's
// text, kept in the browser's storage for the site under the file's name;
// the game adds each result to them (apps/records/records_web.cpp), and
// calls attach() and note() here.
'use strict';

const RecordsPage = (function () {
  const SVG = 'http://www.w3.org/2000/svg';
  const state = { game: '', provider: null };
  const ui = {};

  function element(tag, attributes, text) {
    const e = document.createElement(tag);
    for (const name in attributes) e.setAttribute(name, attributes[name]);
    if (text !== undefined) e.textContent = text;
    return e;
  }

  function svg(tag, attributes, text) {
    const e = document.createElementNS(SVG, tag);
    for (const name in attributes) e.setAttribute(name, String(attributes[name]));
    if (text !== undefined) e.textContent = text;
    return e;
  }

  function storageKey() {
    return 'textmode-games/' + state.game + '.json';
  }

  // The guesses of the words found, 1 to 15 and 16 or more, as bars.
  function drawChart(counts) {
    const chart = ui.chart;
    while (chart.firstChild) chart.removeChild(chart.firstChild);
    if (!Array.isArray(counts)) {
      chart.hidden = true;
      return;
    }
    chart.hidden = false;
    const width = 480;
    const height = 200;
    const top = 24;
    const base = 170;
    const slot = width / counts.length;
    const most = Math.max(1, Math.max.apply(null, counts));
    chart.setAttribute('viewBox', '0 0 ' + width + ' ' + height);
    chart.appendChild(svg('text', { x: width / 2, y: 14, 'text-anchor': 'middle',
                                    fill: '#aaa', 'font-size': 13 },
                          'Guesses for the words found'));
    counts.forEach(function (n, i) {
      const h = n === 0 ? 0 : Math.max(2, (base - top - 14) * n / most);
      const x = i * slot + slot * 0.15;
      const label = i + 1 < counts.length ? String(i + 1) : (i + 1) + '+';
      const bar = svg('rect', { x: x, y: base - h, width: slot * 0.7, height: h,
                                fill: '#5ff', 'data-guesses': label, 'data-count': n });
      bar.appendChild(svg('title', {}, label + ' guesses: ' + n));
      chart.appendChild(bar);
      chart.appendChild(svg('text', { x: x + slot * 0.35, y: base - h - 3, 'text-anchor': 'middle',
                                      fill: '#fff', 'font-size': 11 }, String(n)));
      chart.appendChild(svg('text', { x: x + slot * 0.35, y: base + 16, 'text-anchor': 'middle',
                                      fill: '#aaa', 'font-size': 11 }, label));
    });
  }

  function refresh() {
    if (!state.provider) {
      ui.tables.textContent = 'The records come up with the game.';
      drawChart(null);
      return;
    }
    ui.tables.textContent = state.provider.tables();
    let figures = {};
    try {
      figures = JSON.parse(state.provider.figures());
    } catch (e) {
      figures = {};
    }
    drawChart(figures.guesses);
  }

  function showPanel(on) {
    ui.panel.hidden = !on;
    ui.show.textContent = on ? 'Records: hide' : 'Records';
    ui.show.setAttribute('aria-expanded', on ? 'true' : 'false');
    ui.confirm.hidden = true;
    if (on) refresh();
  }

  function clearRecords() {
    try {
      window.localStorage.removeItem(storageKey());
    } catch (e) {
      note('The records could not be cleared: ' + (e && e.message ? e.message : e));
    }
    ui.confirm.hidden = true;
    refresh();
  }

  // One line for the player under the canvas, off the game's screen.
  function note(text) {
    if (!ui.note) return;
    ui.note.textContent = text;
    ui.note.hidden = false;
  }

  // The game's name, and its functions that give the figures: the tables
  // as text, and the figures as JSON.
  function attach(game, tables, figures) {
    state.game = game;
    state.provider = { tables: tables, figures: figures };
    if (!ui.panel) return;
    ui.confirmText.textContent = 'Clear all the ' + game.toUpperCase() +
      ' records kept in this browser?';
    if (!ui.panel.hidden) refresh();
  }

  function build() {
    const below = document.getElementById('below');
    if (!below) return;
    ui.show = element('button', { id: 'records', type: 'button', 'aria-controls': 'records-panel',
                                  'aria-expanded': 'false' }, 'Records');
    below.appendChild(ui.show);
    ui.note = element('p', { id: 'records-note', role: 'status' });
    ui.note.hidden = true;
    ui.panel = element('section', { id: 'records-panel', 'aria-label': 'Lifetime records' });
    ui.panel.hidden = true;
    ui.tables = element('pre', { id: 'records-tables' });
    ui.chart = svg('svg', { id: 'records-chart', role: 'img', width: 480, height: 200,
                            'aria-label': 'Guesses for the words found' });
    ui.clear = element('button', { id: 'records-clear', type: 'button' }, 'Clear records');
    ui.confirm = element('div', { id: 'records-confirm', role: 'alertdialog' });
    ui.confirm.hidden = true;
    ui.confirmText = element('span', {}, 'Clear all the records kept in this browser?');
    ui.yes = element('button', { id: 'records-clear-yes', type: 'button' }, 'Yes, clear them');
    ui.no = element('button', { id: 'records-clear-no', type: 'button' }, 'No');
    ui.confirm.append(ui.confirmText, ui.yes, ui.no);
    ui.panel.append(ui.tables, ui.chart, ui.clear, ui.confirm);
    below.after(ui.note, ui.panel);

    const canvas = document.getElementById('screen');
    // Clicked, the keys go back to the game, as the page's other buttons do.
    function back(e) {
      if (e.detail > 0 && canvas) canvas.focus();
    }
    ui.show.addEventListener('click', function (e) {
      showPanel(ui.panel.hidden);
      back(e);
    });
    ui.clear.addEventListener('click', function () {
      ui.confirm.hidden = false;
    });
    ui.yes.addEventListener('click', function (e) {
      clearRecords();
      back(e);
    });
    ui.no.addEventListener('click', function (e) {
      ui.confirm.hidden = true;
      back(e);
    });
  }

  const style = document.createElement('style');
  style.textContent =
    '#records-panel { max-width: 640px; padding: 8px; text-align: left; }' +
    '#records-tables { color: #ccc; font: 13px/1.3 monospace; white-space: pre; overflow-x: auto; }' +
    '#records-chart { display: block; max-width: 100%; height: auto; }' +
    '#records-chart[hidden], #records-confirm[hidden], #records-note[hidden] { display: none; }' +
    '#records-panel button { font: inherit; min-height: 40px; margin: 4px; }' +
    '#records-note { color: #ff5; max-width: 640px; text-align: center; }';
  document.head.appendChild(style);
  // The page loads this script after the line under the canvas.
  build();

  return { attach: attach, note: note, show: function () { showPanel(true); } };
})();
window.RecordsPage = RecordsPage;
