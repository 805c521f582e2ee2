// The functions the web host imports (declared in page_bridge.h). They hand
// each call to the page's code in web.js (the global WebPage).
mergeInto(LibraryManager.library, {
  web_take_key: function () {
    return WebPage.takeKey();
  },

  web_take_press: function () {
    return WebPage.takePress();
  },

  web_pick: function (row, col, reach, meaning) {
    WebPage.pick(row, col, reach, UTF8ToString(meaning));
  },

  web_wait_key__deps: ['$Asyncify'],
  web_wait_key: function (ms) {
    Asyncify.handleSleep(function (wakeUp) {
      WebPage.waitForKey(ms, wakeUp);
    });
  },

  web_seconds_since_midnight: function () {
    var d = new Date();
    return d.getHours() * 3600 + d.getMinutes() * 60 + d.getSeconds() + d.getMilliseconds() / 1000;
  },

  web_tone: function (frequency, ms) {
    WebPage.tone(frequency, ms);
  },

  web_set_text: function (text) {
    WebPage.setText(UTF8ToString(text));
  },

  web_draw: function (rgba, width, height, x, y, w, h) {
    WebPage.draw(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height, x, y, w, h);
  },

  web_blink: function (patches, x, y, w, h, count, firstMs, periodMs) {
    WebPage.setBlink(HEAPU8.subarray(patches, patches + count * w * h * 4), x, y, w, h, count,
                     firstMs, periodMs);
  },

  web_show_problem: function (text) {
    WebPage.showProblem(UTF8ToString(text));
  },

  web_set_key_codes: function (json) {
    WebPage.setKeyCodes(JSON.parse(UTF8ToString(json)));
  },

  web_set_sound: function (on) {
    WebPage.setSound(on !== 0);
  },

  web_local_date: function () {
    var d = new Date();
    return d.getFullYear() * 10000 + (d.getMonth() + 1) * 100 + d.getDate();
  },

  web_daily_show: function (line) {
    WebPage.showDailyLine(UTF8ToString(line));
  },
});
