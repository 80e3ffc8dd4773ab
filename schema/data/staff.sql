-- Employee categories and posts of every new database, so the first employee
-- can be entered at once. Both are ordinary dictionaries: "人员类别管理" and
-- "职位管理" of the maintenance client change them.

INSERT INTO rylb (rylbbh, rylbmc) VALUES
    ('01', '正式员工'),
    ('02', '试用员工'),
    ('03', '临时工'),
    ('04', '实习生');

GO

INSERT INTO zwdy (zwbh, zwmc) VALUES
    ('01', '总经理'),
    ('02', '副总经理'),
    ('03', '销售经理'),
    ('04', '销售代表'),
    ('05', '工程师'),
    ('06', '会计'),
    ('07', '出纳'),
    ('08', '行政专员'),
    ('09', '技术经理'),
    ('10', '销售助理');

GO
